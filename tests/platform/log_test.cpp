/*
 * Checks how log lines travel from log::info, warning, error and write to each registered sink,
 * and what the capture, terminal and file sinks make of them. Registration is shared state outside
 * any one test, so most tests hold it through a scope object declared after its sink, which takes
 * the sink off before it is destroyed. Several sinks here change the registration or log again
 * from inside write, to pin down what happens while a line is being delivered.
 */
#include "platform/log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/temp_folder.h"

namespace plat {
namespace {

using Entry = CaptureSink::Entry;

// Everything written to a tmpfile() so far.
std::string contents(std::FILE* file) {
  // The flush and rewind are also what stdio requires between writing a stream and reading it
  // back.
  std::fflush(file);
  std::rewind(file);
  std::string text;
  // c stays an int so that a 0xFF byte cannot be mistaken for EOF.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) text.push_back(static_cast<char>(c));
  return text;
}

TEST(DeveloperLog, EverySinkReceivesEveryLineInOrderWithItsLevel) {
  CaptureSink first, second;
  CaptureSink::Scope firstScope(first), secondScope(second);

  log::info("PERTO DO VEICULO: Car");
  log::warning("CameraPoint não encontrado em: Car");
  log::error("VICTORY PANEL NAO ESTA CONECTADO!");
  // An empty text is still an entry and must not be dropped.
  log::write(LogLevel::info, "");

  const std::vector<Entry> expected = {
      {LogLevel::info, "PERTO DO VEICULO: Car"},
      {LogLevel::warning, "CameraPoint não encontrado em: Car"},
      {LogLevel::error, "VICTORY PANEL NAO ESTA CONECTADO!"},
      {LogLevel::info, ""},
  };
  EXPECT_EQ(first.entries(), expected);
  EXPECT_EQ(second.entries(), expected);
}

TEST(DeveloperLog, LinesReachOnlySinksRegisteredAtTheTime) {
  CaptureSink capture;
  log::info("before");
  {
    CaptureSink::Scope scope(capture);
    EXPECT_TRUE(log::hasSink(&capture));
    log::info("during");
  }
  EXPECT_FALSE(log::hasSink(&capture));
  log::info("after");
  // A sink gets no replay of lines logged before it was added.
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"during"});
}

TEST(DeveloperLog, DoubleRegistrationAndStrayRemovalsAreHarmless) {
  CaptureSink capture, neverAdded;
  log::addSink(&capture);
  // Registration is not counted: the second add has no effect, so "once" arrives once and a single
  // removal is enough.
  log::addSink(&capture);
  log::addSink(nullptr);
  log::removeSink(&neverAdded);
  log::removeSink(nullptr);
  log::info("once");
  log::removeSink(&capture);
  log::removeSink(&capture);
  log::info("gone");
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"once"});
}

TEST(DeveloperLog, ADestroyedSinkUnregistersItself) {
  CaptureSink witness;
  CaptureSink::Scope witnessScope(witness);
  // Kept only to be compared by hasSink. Once the sink is gone it must not be dereferenced.
  const LogSink* address = nullptr;
  {
    // Nothing removes this sink by hand, so its destructor has to do it when the block ends.
    auto doomed = std::make_unique<CaptureSink>();
    log::addSink(doomed.get());
    address = doomed.get();
  }
  EXPECT_FALSE(log::hasSink(address));
  log::info("still fine");  // would call through a dangling pointer otherwise
  EXPECT_EQ(witness.lines(), std::vector<std::string>{"still fine"});
}

// Removes a victim, or itself when none is given, at every line it receives.
class RemovingSink : public CaptureSink {
 public:
  explicit RemovingSink(LogSink* victim = nullptr) : victim_(victim) {}
  void write(LogLevel level, std::string_view text) override {
    // Captured before the removal, so the line that triggers it is still recorded.
    CaptureSink::write(level, text);
    log::removeSink(victim_ != nullptr ? victim_ : this);
  }

 private:
  LogSink* victim_;
};

// Registers another sink at the first line it receives.
class AddingSink : public CaptureSink {
 public:
  explicit AddingSink(LogSink& other) : other_(other) {}
  void write(LogLevel level, std::string_view text) override {
    CaptureSink::write(level, text);
    // Runs on every line, but adding a registered sink again does nothing, so only the first call
    // counts.
    log::addSink(&other_);
  }

 private:
  LogSink& other_;
};

TEST(DeveloperLog, SinksChangedDuringALineTakeEffectWithoutSkippingOrRepeating) {
  CaptureSink removedByOther, addedByOther;
  RemovingSink remover(&removedByOther);
  RemovingSink selfRemover;
  AddingSink adder(addedByOther);
  {
    // Lines are delivered in registration order: remover, removedByOther, selfRemover, adder.
    // During "one", remover drops the sink right after it and selfRemover drops itself, yet adder
    // must still get the line exactly once. addedByOther joins during "one" and first hears "two".
    CaptureSink::Scope a(remover), b(removedByOther), c(selfRemover), d(adder);
    log::info("one");
    log::info("two");
    // adder registered this sink, so no Scope here takes it off.
    log::removeSink(&addedByOther);
  }
  EXPECT_EQ(remover.lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_TRUE(removedByOther.lines().empty());  // removed before its turn came
  EXPECT_EQ(selfRemover.lines(), std::vector<std::string>{"one"});
  EXPECT_EQ(adder.lines(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(addedByOther.lines(), std::vector<std::string>{"two"});
}

// Echoes every line it receives back into the log.
class EchoSink : public CaptureSink {
 public:
  void write(LogLevel level, std::string_view text) override {
    CaptureSink::write(level, text);
    // Logs again while a line is being delivered. Each round adds one "!", so the entries show how
    // deep the nesting went.
    log::write(level, std::string(text) + "!");
  }
};

TEST(DeveloperLog, ASinkThatLogsFromItsWriteDoesNotRecurseWithoutEnd) {
  EchoSink echo;
  CaptureSink::Scope scope(echo);
  log::warning("x");
  ASSERT_FALSE(echo.entries().empty());
  // Only a bound is checked, so the exact nesting limit may change without breaking this test.
  EXPECT_LT(echo.entries().size(), 10u);
  EXPECT_EQ(echo.lines().front(), "x");
  EXPECT_EQ(echo.lines()[1], "x!");
  // The guard resets: the next line is delivered again.
  echo.clear();
  log::warning("y");
  EXPECT_TRUE(echo.contains("y"));
}

TEST(CaptureSink, CountsEntriesContainingASubstringAndFiltersByLevel) {
  CaptureSink capture;
  CaptureSink::Scope scope(capture);
  log::info("BALA ACERTOU: Enemy | DANO: 10");
  log::warning("Input: unknown axis 'Fire', reading 0");
  log::warning("Input: unknown axis 'Jump', reading 0");
  log::error("DANO DANO");

  EXPECT_TRUE(capture.contains("axis 'Jump'"));
  EXPECT_FALSE(capture.contains("axis 'Run'"));
  EXPECT_EQ(capture.count("unknown axis"), 2u);
  EXPECT_EQ(capture.count("DANO"), 2u);  // an entry counts once however often it matches
  // Every text contains the empty string, so this counts all four entries.
  EXPECT_EQ(capture.count(""), 4u);
  EXPECT_EQ(capture.count(LogLevel::warning), 2u);
  EXPECT_EQ(capture.count(LogLevel::error, "DANO"), 1u);
  // Level and text must match together: both lines with "axis" are warnings.
  EXPECT_EQ(capture.count(LogLevel::info, "axis"), 0u);

  // Empties the entries but leaves the sink registered, so "fresh" still arrives.
  capture.clear();
  EXPECT_TRUE(capture.entries().empty());
  log::info("fresh");
  EXPECT_EQ(capture.lines(), std::vector<std::string>{"fresh"});
}

TEST(CaptureSink, FindsTheLinesContainingASubstringAndTheFirstOneFromAnIndex) {
  CaptureSink capture;
  CaptureSink::Scope scope(capture);
  log::info("JOGADOR DESTRUIDO EM: (1.00, 0.00, 2.00)");
  log::info("INIMIGO DESTRUIDO: Raider");
  log::warning("RESPAWN COMPLETO EM: (0.00, 0.63, 0.00) | VIDA: 100");
  log::info("INIMIGO DESTRUIDO: Raider(Clone)");

  EXPECT_EQ(capture.linesWith("INIMIGO DESTRUIDO: Raider"),
            (std::vector<std::string>{"INIMIGO DESTRUIDO: Raider", "INIMIGO DESTRUIDO: Raider(Clone)"}));
  // The start index counts all entries, not matches. Entries 0, 1 and 3 contain the word, so
  // starting at 2 leaves just entry 3.
  EXPECT_EQ(capture.linesWith("DESTRUIDO", 2), std::vector<std::string>{"INIMIGO DESTRUIDO: Raider(Clone)"});
  EXPECT_TRUE(capture.linesWith("VENCEU").empty());
  EXPECT_TRUE(capture.linesWith("", 9).empty());  // past the end: nothing, no fault

  struct Case {
    const char* text;
    std::size_t from;
    int index;
  };
  // The search includes the start index: from 1 it finds 1, from 2 it passes the RESPAWN line and
  // finds 3. With four entries, a start of 4 or more gives -1 even for an empty text.
  for (const Case& c : {Case{"DESTRUIDO", 0, 0}, Case{"DESTRUIDO", 1, 1}, Case{"DESTRUIDO", 2, 3},
                        Case{"RESPAWN", 0, 2}, Case{"RESPAWN", 3, -1}, Case{"VENCEU", 0, -1},
                        Case{"", 4, -1}, Case{"", 40, -1}})
    EXPECT_EQ(capture.indexOf(c.text, c.from), c.index) << c.text << " from " << c.from;
}

TEST(TerminalSink, SendsInfoToOutAndWarningsAndErrorsToErrWithTheLevelFirst) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(err, nullptr);
  {
    // The files are read and closed after this block, so the sink must leave the streams it was
    // given open.
    TerminalSink terminal(out, err);
    ScopedLogSink scope(terminal);
    log::info("Player voltou para o mapa.");
    log::warning("RespawnPoint não foi conectado.");
    log::error("Rigidbody não encontrado");
    // The line break is written as a backslash and an "n", keeping the entry on one line.
    log::info("second\nline");
  }
  EXPECT_EQ(contents(out), "[info] Player voltou para o mapa.\n[info] second\\nline\n");
  EXPECT_EQ(contents(err), "[warning] RespawnPoint não foi conectado.\n[error] Rigidbody não encontrado\n");
  std::fclose(out);
  std::fclose(err);
}

TEST(FileSink, WritesOneTabSeparatedLinePerEntryFlushedWithControlCharactersEscaped) {
  plat_test::TempFolder folder;
  const auto file = folder / "dev.log";
  // Old content that must be gone afterwards: opening the sink starts the file afresh instead of
  // appending.
  plat_test::writeFile(file, "stale content from the last run\n");

  FileSink sink(file);
  ASSERT_TRUE(sink.ok());
  EXPECT_EQ(sink.path(), file);
  ScopedLogSink scope(sink);
  log::info("ENTROU NO VEICULO: Car");
  // Bytes of non-ASCII UTF-8 letters pass through unescaped; the expected text spells them in hex.
  log::warning("CameraPoint não encontrado em: Ação");
  log::error("x\ty");
  // Newline and carriage return have short escapes. Other control bytes become \x and two
  // uppercase hex digits, so 0x7f is written as \x7F.
  log::info("Buggy\n01\r\x01\x7f");
  // Backslashes are doubled to keep this text distinct from an escaped line break.
  log::info("C:\\saves\\new");  // a backslash and an "n": no line break
  // Read while the sink is still open: each line must already be on disk.
  // Control characters are written out, so each entry stays one line.
  EXPECT_EQ(plat_test::readFile(file),
            "info\tENTROU NO VEICULO: Car\n"
            "warning\tCameraPoint n\xC3\xA3o encontrado em: A\xC3\xA7\xC3\xA3o\n"
            "error\tx\\ty\n"
            "info\tBuggy\\n01\\r\\x01\\x7F\n"
            "info\tC:\\\\saves\\\\new\n");
}

TEST(FileSink, AnUnopenablePathIsReportedAndIgnoresEntries) {
  plat_test::TempFolder folder;
  FileSink missingFolder(folder / "no-such-folder" / "dev.log");
  FileSink isAFolder(folder.path());
  EXPECT_FALSE(missingFolder.ok());
  EXPECT_FALSE(isAFolder.ok());
  // Both sinks are registered although neither opened, so their write has to cope with having no
  // file.
  ScopedLogSink a(missingFolder), b(isAFolder);
  log::error("dropped without a crash");
  // The sink must not create missing parent folders.
  EXPECT_FALSE(std::filesystem::exists(folder / "no-such-folder"));
}

}  // namespace
}  // namespace plat
