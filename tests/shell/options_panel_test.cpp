// The options panel of Base 01, opened from the main menu: it lists the
// game's controls, laid out readably on the screen, and VOLTAR leads back.
#include <string>
#include <vector>

#include "platform/ui.h"
#include "support/scene_run.h"

using namespace plat;

namespace {

struct Label {
  std::string text;
  Vec2 min, max;  // screen rectangle
};

// The shown text labels below `root`, with their screen rectangles.
void collect(Transform& t, std::vector<Label>& out) {
  SceneObject& o = t.object();
  if (!o.activeInHierarchy()) return;
  if (auto* text = o.getComponent<UiText>(); text && !text->text.empty()) {
    auto corners = o.getComponent<UiRect>()->worldCorners();
    Label l{text->text, {corners[0].x, corners[0].y}, {corners[2].x, corners[2].y}};
    out.push_back(l);
  }
  for (size_t i = 0; i < t.childCount(); ++i) collect(t.child(i), out);
}

}  // namespace

TEST(OptionsPanel, ListsEveryControlOfTheGameAndLeadsBackToTheMenu) {
  vctest::SceneRun run(defaultScenePath().string(),
                       "3 click MenuCanvas/MainMenu/Opcoes\n10 click MenuCanvas/Options/Voltar\n", false);
  run.runUntil(5);
  ASSERT_TRUE(run.object("MenuCanvas/Options").activeInHierarchy());
  std::vector<Label> labels;
  collect(run.object("MenuCanvas/Options").transform(), labels);

  // Each input the game answers, by the name the README's table gives it.
  for (const char* input : {"E / ENTRAR", "W A S D", "Shift", "Espaco", "Mouse 0 / FOGO", "Mouse 1", "R", "T", "G",
                            "Esc", "Joystick esquerdo", "Joystick direito", "RAIO, PULSO EMP", "FAROIS",
                            "RADAR, MISSAO"}) {
    bool found = false;
    for (const Label& l : labels) found |= l.text.rfind(input, 0) == 0;
    EXPECT_TRUE(found) << input;
  }
  // Every label lies on the 1280x720 screen and overlaps no other.
  for (size_t i = 0; i < labels.size(); ++i) {
    const Label& a = labels[i];
    EXPECT_GE(a.min.x, 0) << a.text;
    EXPECT_GE(a.min.y, 0) << a.text;
    EXPECT_LE(a.max.x, 1280) << a.text;
    EXPECT_LE(a.max.y, 720) << a.text;
    for (size_t j = i + 1; j < labels.size(); ++j) {
      const Label& b = labels[j];
      const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
      EXPECT_TRUE(apart) << "'" << a.text << "' overlaps '" << b.text << "'";
    }
  }

  run.runUntil(12);
  EXPECT_FALSE(run.object("MenuCanvas/Options").activeInHierarchy());
  EXPECT_TRUE(run.object("MenuCanvas/MainMenu").activeInHierarchy());
}
