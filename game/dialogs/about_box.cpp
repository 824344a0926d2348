#include "game/dialogs/about_box.h"

#include <initializer_list>

#include "game/shell/game.h"
#include "platform/forms/palette.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

namespace {
using ui::palette::kGrey;
using ui::palette::kLight;
using ui::palette::kYellow;
constexpr px::Colour kPaleYellow = px::Rgb(255, 255, 192);

constexpr const char* kCaption = "Glinto 1.0";
// The licence line: everything in the game is under it.
constexpr const char* kCredits = N_("Free software: GNU GPL version 3 or later");
constexpr const char* kAuthor = "© 2026 Glinto";
}  // namespace

AboutBox::AboutBox(Game& g) : ui::Form(g.ui, "frmAbout", 320, 201), g_(g) {
  const Assets& a = g.assets;
  Shape1.borderColor = kGrey;
  struct Text {
    ui::Label& label;
    const char* caption;
    const px::FontPtr& font;
    px::Colour colour;
  };
  for (const Text& t : {Text{Label1, kCaption, a.caption, kYellow}, Text{Label2, Tr(kCredits), a.sansSmall, kPaleYellow},
                        Text{Label4, kAuthor, a.sans, kLight}, Text{Email, kAuthorMail, a.sans, kYellow},
                        Text{Command, Tr("OK"), a.sans, kLight}}) {
    t.label.caption = t.caption;
    t.label.font = t.font;
    t.label.foreColor = t.colour;
    t.label.align = ui::Align::Center;
    t.label.transparent = &t.label != &Command;
  }
  Label2.wordWrap = true;
  Command.backColor = kGrey;
  Email.cursor = &a.handMail;
  Email.Click = [this] { Email_Click(); };
  Command.Click = [this] { Command_Click(); };
  Command.pressedColour = kLight;
  Command.releasedColour = backColor;
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Shape1, &Label1, &Label2, &Label4, &Email, &Command})
    Add(*c);
  // OK without the mouse: Enter or Esc, and the pad's A or B.
  KeyDown = [this](ui::Key k, int) {
    if (k == ui::Key::Enter || k == ui::Key::Escape || k == ui::Key::PadA || k == ui::Key::PadB)
      Command_Click();
  };
  Centre();
}

void AboutBox::Email_Click() {
  if (g_.host.OpenUrl(std::string("mailto:") + kAuthorMail)) return;
  ui::MessageBoxSpec box;
  box.title = kTitle;
  box.text = Tr("Error sending mail");
  box.buttons = {Tr("OK")};
  box.icon = ui::MessageIcon::Critical;
  g_.host.MessageBox(box);
}

void AboutBox::Command_Click() { Hide(); }


}  // namespace glinto
