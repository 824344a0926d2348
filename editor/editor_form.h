// frmMain, the level editor's one window: the level list with its half-size
// preview, the edit area with the ball start, the brick palette and the
// commands Load, Save, Clear and Exit.
#pragma once
#include <array>
#include <string>

#include "editor/editor_layout.h"
#include "editor/editor_pictures.h"
#include "editor/level_folders.h"
#include "game/levels/level_file.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/ui.h"

namespace ed {

struct Cell {
  int column = 0, row = 0;
  bool operator==(const Cell&) const = default;
};

class EditorForm : public ui::Form {
 public:
  // programFolder holds Levels; the pictures must outlive the form.
  EditorForm(ui::Ui& ui, std::string programFolder, const EditorPictures& pictures);

  // Installed: shipped levels read-only, the player's copies in their own folder.
  void UseLevelFolders(LevelFolders folders) { levelFolders_ = std::move(folders); }

  // Start-up: fills the level list and shows the window. False when the
  // program must end at once (no Levels folder: the user has been told).
  bool Form_Load();
  // False once Exit has closed the window.
  bool Running() const { return running_; }

  // ---- events ----------------------------------------------------------------
  void Form_KeyDown(ui::Key key, int shift);
  void lstLevels_Click();
  void Brick_Click(int index);
  void EditScreen_MouseDown(const ui::MouseArgs& a);
  void EditScreen_MouseMove(const ui::MouseArgs& a);
  void EditScreen_DragDrop(ui::Control& source, double x, double y);
  void BallDir_Click();
  void Command_MouseDown(int index, const ui::MouseArgs& a);
  void Command_MouseUp(int index, const ui::MouseArgs& a);
  void Command_Click(int index);

  // ---- operations --------------------------------------------------------------
  // Reads the file at LevelPath into PreviewLevel and draws the preview. On
  // failure the preview stays as it was and the result says why.
  lvl::ReadResult LoadPreview();
  void DrawEditScreen();
  void NudgeLeft();
  void NudgeRight();
  void NudgeUp();
  void NudgeDown();
  // True when every cell under the ball is empty; otherwise says so in lblMsg.
  bool CheckBallPosition();
  bool BallDirShowsDown() const { return BallDir.picture == &pictures_.ballDown; }

  // ---- controls ------------------------------------------------------------------
  ui::Label Label1, Label3, lblMsg, Label2, Label4;
  ui::FileList lstLevels;
  ui::Picture ScreenPreview;
  ui::Image BallDirPreview;
  std::array<ui::Label, 4> Command;
  ui::Picture EditScreen;
  ui::Image Ball;  // inside EditScreen: its left and top are the ball start being edited
  std::array<ui::Image, 16> Brick;
  ui::Image BallDir, BallUp, BallDown;

  // ---- editor state ----------------------------------------------------------------
  lvl::LevelRecord EditLevel;     // EditGrid and EditStart, in the file's order
  lvl::LevelRecord PreviewLevel;  // PreviewGrid and PreviewStart
  int SelectedBrick = 0;
  std::string LevelPath;          // empty until a level is selected
  Cell HoverCell, FramedCell;

 private:
  std::string SelectedName() const;
  // What to tell the user about a level file that could not be read.
  static std::string ReadProblem(const std::string& name, const lvl::ReadResult& r);
  const px::Surface& BrickPicture(int code) const;
  void DrawCell(int column, int row);
  void PlaceBall(int left, int top);
  void PaintDecoration();
  void ClearCommand();
  void LoadCommand();
  void SaveCommand();
  void ExitCommand();

  std::string programFolder_;
  LevelFolders levelFolders_;
  const EditorPictures& pictures_;
  bool running_ = false;
};

}  // namespace ed
