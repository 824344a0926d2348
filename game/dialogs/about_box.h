// frmAbout: the title, the credits and a mail link; OK closes it.
#pragma once
#include <string>

#include "platform/forms/controls.h"
#include "platform/forms/form.h"

namespace glinto {

class Game;

inline constexpr const char* kAuthorMail = "glinto@example.org";

class AboutBox : public ui::Form {
 public:
  explicit AboutBox(Game& g);

  void Email_Click();
  void Command_Click();

  ui::Shape Shape1{"Shape1", {1, 1, 319, 200}};
  ui::Label Label1{"Label1", {72, 26, 176, 32}};
  ui::Label Label2{"Label2", {98, 62, 129, 43}};
  ui::Label Label4{"Label4", {107, 114, 107, 13}};
  ui::Label Email{"Email", {96, 128, 128, 13}};
  ui::LabelButton Command{"Command", {133, 162, 54, 15}};

 private:
  Game& g_;
};

}  // namespace glinto
