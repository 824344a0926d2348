/*
 * Builds the main form from the already loaded assets. It styles the message line, playfield,
 * panel labels, bonus bar and key picture, then fills the command bar with the two check boxes,
 * the Marks label and one button per kCommands entry. Pictures are held as pointers into g.assets,
 * so Game must load assets before building this window. Every button click, the Marks label and
 * the form's key handler lead back into the shell functions Command_Click, ColourMarksChanged and
 * Form_KeyDown.
 */
#include "game/shell/main_window.h"

#include "game/shell/game.h"
#include "game/play/play.h"
#include "game/shell/shell.h"
#include "platform/forms/palette.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {
using ui::palette::kBandBlue;
using ui::palette::kBar;
using ui::palette::kGrey;
using ui::palette::kLight;
using ui::palette::kYellow;

struct CommandLook {
  const char* caption;
  px::Colour back, fore;
};
// The position in this table is the index Command_Click receives: 0 cycles the speed, 1 starts a
// game, 2 practises, 3 shows high scores, 4 exits, 5 opens About, 6 chooses the set.
constexpr CommandLook kCommands[7] = {
    {N_("Normal speed"), kBar, kGrey}, {N_("Start"), kGrey, kLight}, {N_("Practice"), kGrey, kLight},
    {N_("Hi-Scores"), kGrey, kLight},  {N_("Exit"), kGrey, kLight},      {"Glinto 1.0", kBar, kGrey},
    {N_("Level set"), kGrey, kLight},
};
}  // namespace

MainWindow::MainWindow(Game& g) : ui::Form(g.ui, "frmMain", 640, 480) {
  const Assets& a = g.assets;

  Shape3.borderColor = kGrey;
  tMessage.font = a.mono;
  tMessage.narrowFont = a.sans;
  tMessage.foreColor = kYellow;
  tMessage.backColor = kBandBlue;
  tMessage.align = ui::Align::Center;
  // Only the address is stored, so the picture lives on in g.assets.
  iScreenBorder.picture = &a.screenBorder;
  iScreen.foreColor = kYellow;
  Shape2.borderColor = kGrey;
  iPanel.picture = &a.panel;
  for (ui::Label* l : {&tScore, &tHiScore, &tLevel, &tLives}) {
    l->font = a.mono;
    l->foreColor = kYellow;
    l->transparent = true;
    l->align = ui::Align::Right;
  }
  tScore.caption = "0";
  tHiScore.caption = "0";
  tLevel.caption = "00";
  tLives.caption = "5";
  iBonusBar.picture = &a.bonusBar;
  iKey.picture = &a.key;
  iKey.visible = false;

  // Set before the buttons are made, because each button copies drawWidth as its frame pen below.
  iCommands.drawWidth = 2;
  iCommands.Cls();
  chkColor.backColor = kBar;
  // The boxes carry no caption of their own on the bar: a tip says what they do.
  chkColor.toolTip = Tr("Colored ball");
  chkColor.toolTipFont = a.sans;
  iCommands.Add(chkColor);
  chkMarks.backColor = kBar;
  chkMarks.toolTip = Tr("Color marks");
  chkMarks.toolTipFont = a.sans;
  // Clicking the Marks label toggles the box itself first, then takes the same path as a click on
  // the box.
  chkMarks.Click = [&g] { ColourMarksChanged(g); };
  iCommands.Add(chkMarks);
  lblMarks.caption = Tr("Marks");
  lblMarks.font = a.sansSmall;
  lblMarks.backColor = kBar;
  lblMarks.foreColor = kGrey;
  lblMarks.Click = [&g] {
    g.main.chkMarks.value = !g.main.chkMarks.value;
    ColourMarksChanged(g);
  };
  iCommands.Add(lblMarks);
  for (int i = 0; i < int(Command.size()); ++i) {
    ui::LabelButton& c = Command[std::size_t(i)];
    c.caption = Tr(kCommands[i].caption);
    c.backColor = kCommands[i].back;
    c.foreColor = kCommands[i].fore;
    c.font = a.sans;
    c.align = ui::Align::Center;
    // i is captured by value so each button passes its own index.
    c.Click = [&g, i] { Command_Click(g, i); };
    // Pressed, the frame is drawn on the bar that holds the commands.
    c.pressedColour = kLight;
    // Copied now: a later change to the bar's colour does not reach the buttons.
    c.releasedColour = iCommands.backColor;
    c.framePen = iCommands.drawWidth;
    iCommands.Add(c);
  }

  // Controls are added in this order, with the command bar last.
  for (ui::Control* c : std::initializer_list<ui::Control*>{
           &Shape3, &tMessage, &iScreenBorder, &iScreen, &Shape2, &iPanel, &iBonusBar, &iSelector,
           &iKey, &tScore, &tHiScore, &tLevel, &tLives, &iCommands})
    Add(*c);

  KeyDown = [&g](ui::Key k, int mods) { Form_KeyDown(g, k, mods); };
}

}  // namespace glinto
