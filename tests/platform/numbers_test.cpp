/*
 * Checks how numbers become text: vectors with two decimals, floats with at most seven significant
 * digits, and plain integers. The decimal separator is process-wide state, so the vector and float
 * tests share a fixture that starts from a point and restores the earlier choice. A second fixture
 * saves and restores the locale variables, from which the environment lookup picks a separator.
 * Most expectations sit in tables that a loop feeds through the function under test.
 */
#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cstdlib>
#include <limits>
#include <locale>
#include <optional>
#include <string>

namespace plat {
namespace {

// Each test starts from a point separator and leaves the process-wide choice
// as it found it.
class NumberForms : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old separator must be read before the point is set; in the other order TearDown would
    // restore the point instead of the earlier choice.
    saved_ = decimalSeparator();
    setDecimalSeparator('.');
  }
  void TearDown() override { setDecimalSeparator(saved_); }

 private:
  char saved_ = '.';
};

struct VecCase {
  Vec3 value;
  const char* text;
};

TEST_F(NumberForms, VectorsReadWithTwoDecimalsRoundingTheStoredValue) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Floats near 1234567 lie 0.125 apart, so 1234567.8f is held as 1234567.75 and reads that way.
  // Rounding can also carry into the whole part, as -99.999 becoming -100.00 shows.
  const VecCase cases[] = {
      {{12.0f, 0.5f, -3.25f}, "(12.00, 0.50, -3.25)"},
      {{0.0f, 0.0f, 0.0f}, "(0.00, 0.00, 0.00)"},
      // Negative values that round to zero lose their sign.
      {{-0.0f, -0.004f, -0.005f}, "(0.00, 0.00, 0.00)"},
      // 1.005f and 2.675f are stored just below the half, 2.005f just above it.
      {{1.005f, -2.675f, 2.005f}, "(1.00, -2.67, 2.01)"},
      // Exact binary ties go to the even digit.
      {{0.125f, 0.375f, -0.625f}, "(0.12, 0.38, -0.62)"},
      {{0.006f, -0.006f, 1234567.8f}, "(0.01, -0.01, 1234567.75)"},
      {{1e10f, -99.999f, 0.1f}, "(10000000000.00, -100.00, 0.10)"},
      {{inf, -inf, std::numeric_limits<float>::quiet_NaN()}, "(Infinity, -Infinity, NaN)"},
  };
  for (const VecCase& c : cases) {
    EXPECT_EQ(vecForm(c.value), c.text) << c.text;
  }
}

TEST_F(NumberForms, VectorsKeepThePointWhateverTheSeparator) {
  setDecimalSeparator(',');
  EXPECT_EQ(vecForm({12.0f, 0.5f, -3.25f}), "(12.00, 0.50, -3.25)");
}

struct NumCase {
  float value;
  const char* text;
};

// The rows pin both ends of the fixed form: 1234567.8f still reads 1234568, while 1e7f switches to
// 1E+07, and 0.0001 stays fixed where 9.999999E-05 does not. Trailing zeros are dropped, and a
// point with nothing after it goes too.
TEST_F(NumberForms, FloatsReadWithAtMostSevenSignificantDigits) {
  const NumCase cases[] = {
      {90.0f, "90"},
      {40.0f, "40"},
      {72.5f, "72.5"},
      {33.333333f, "33.33333"},
      {100.0f / 3.0f, "33.33333"},
      {0.1f, "0.1"},  // stored as 0.100000001490116...
      {0.3f, "0.3"},
      {-15.0f, "-15"},
      {110.0f, "110"},
      {0.0f, "0"},
      {-0.0f, "0"},
      {2.005f, "2.005"},
      {-1234.5678f, "-1234.568"},
      {123456.78f, "123456.8"},
      {1234567.8f, "1234568"},
      {1000000.0f, "1000000"},
      {0.000123f, "0.000123"},
      // 0.0001f is stored as 9.9999997e-05: it rounds up into fixed form.
      {0.0001f, "0.0001"},
      {0.00009999999f, "9.999999E-05"},
      {1e7f, "1E+07"},
      {1.5e7f, "1.5E+07"},
      {12345678.0f, "1.234568E+07"},
      {1e-5f, "1E-05"},
      {-2.5e-7f, "-2.5E-07"},
      {std::numeric_limits<float>::max(), "3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), "1.401298E-45"},
      {std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {std::numeric_limits<float>::infinity(), "Infinity"},
      {-std::numeric_limits<float>::infinity(), "-Infinity"},
  };
  for (const NumCase& c : cases) {
    EXPECT_EQ(numForm(c.value), c.text) << c.text;
  }
}

TEST_F(NumberForms, FloatsUseTheChosenDecimalSeparator) {
  setDecimalSeparator(',');
  EXPECT_EQ(decimalSeparator(), ',');
  const NumCase cases[] = {
      {72.5f, "72,5"}, {33.333333f, "33,33333"}, {-0.25f, "-0,25"},  {90.0f, "90"},
      {1.5e7f, "1,5E+07"}, {1e-5f, "1E-05"},   {0.000123f, "0,000123"},
  };
  for (const NumCase& c : cases) {
    EXPECT_EQ(numForm(c.value), c.text) << c.text;
  }
}

TEST(IntegerForm, IsPlainDecimal) {
  EXPECT_EQ(intForm(0), "0");
  EXPECT_EQ(intForm(4), "4");
  EXPECT_EQ(intForm(-15), "-15");
  EXPECT_EQ(intForm(1234567), "1234567");
  EXPECT_EQ(intForm(INT_MAX), "2147483647");
  // The magnitude of INT_MIN does not fit in an int, so a conversion that negated the value first
  // would overflow here.
  EXPECT_EQ(intForm(INT_MIN), "-2147483648");
}

// Sets the locale variables for one test and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      // An unset variable is kept as nullopt, apart from one set to an empty string, so TearDown
      // can unset it again. The text is copied because a later setenv may invalidate the pointer
      // from getenv.
      saved_.push_back(value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < std::size(kNames); ++i) {
      if (saved_[i]) ::setenv(kNames[i], saved_[i]->c_str(), 1);
      else ::unsetenv(kNames[i]);
    }
  }
  // LC_ALL has to go first, since a value left there would override both variables set here.
  void useNumberLocale(const char* name) {
    ::unsetenv("LC_ALL");
    ::setenv("LC_NUMERIC", name, 1);
    ::setenv("LANG", name, 1);
  }

 private:
  static constexpr const char* kNames[] = {"LC_ALL", "LC_NUMERIC", "LANG"};
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(LocaleEnvironment, AMissingOrPlainLocaleGivesAPointAndTheProcessLocaleStaysC) {
  // A null locale argument only queries. The result is copied because later setlocale calls may
  // overwrite the returned buffer.
  const std::string cBefore = std::setlocale(LC_ALL, nullptr);
  const std::string cppBefore = std::locale().name();

  for (const char* name : {"xx_NOWHERE.UTF-8", "C.UTF-8", "C", ""}) {
    useNumberLocale(name);
    EXPECT_EQ(environmentDecimalSeparator(), '.') << name;
  }

  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), cBefore);
  EXPECT_EQ(std::locale().name(), cppBefore);
  EXPECT_EQ(std::strtod("0.5", nullptr), 0.5);  // parsing code still sees the "C" point
}

TEST_F(LocaleEnvironment, ACommaLocaleGivesACommaWhenInstalled) {
  const char* comma = nullptr;
  for (const char* name : {"pt_BR.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
    try {
      // The constructor throws std::runtime_error for a locale that is not installed, which moves
      // the loop on to the next name. Building the probe leaves the global locale alone.
      std::locale probe(name);
      comma = name;
      break;
    } catch (const std::runtime_error&) {
    }
  }
  if (comma == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";
  useNumberLocale(comma);
  EXPECT_EQ(environmentDecimalSeparator(), ',');
  ::setenv("LC_ALL", "C", 1);  // LC_ALL outranks LC_NUMERIC
  EXPECT_EQ(environmentDecimalSeparator(), '.');
}

}  // namespace
}  // namespace plat
