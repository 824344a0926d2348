// frmMain, the level editor's one window: the level list with its half-size
// preview, the edit area with the ball start, the brick palette and the
// commands Load, Save, Clear, Exit, Play and Check, with undo and redo.
#pragma once
#include <array>
#include <memory>
#include <string>

#include "editor/check_job.h"
#include "editor/document.h"
#include "editor/edit_history.h"
#include "editor/editor_layout.h"
#include "editor/game_place.h"
#include "editor/game_run.h"
#include "editor/editor_pictures.h"
#include "editor/level_folders.h"
#include "editor/painting.h"
#include "rules/level_file.h"
#include "game/sets/proofs.h"
#include "game/sets/set_edit.h"
#include "platform/forms/controls.h"
#include "platform/forms/form.h"
#include "platform/forms/ui.h"

namespace ed {

// A message laid out for lblMsg: the text as shown (a long file name
// shortened in its middle), the font and the number of lines.
struct FittedMessage {
  std::string text;
  bool narrow = false;
  int lines = 1;
};
// `name` is the part that may be shortened; `before` and `after` never are.
FittedMessage FitMessage(const px::Font& font, const px::Font& narrow, int width, const std::string& before,
                         const std::string& name, const std::string& after);
// Check's answer for a way found: its length and the pace it was found at,
// in words ("34 ticks, each key held at least 8 ticks").
std::string ClearedText(int ticks, int pace);
// The colour of the shown way at a share `along` of it (0: start, 1: end).
px::Colour TrailColour(double along);

// Lines a word-wrapped text takes at `width`; a line no break can narrow
// enough counts as too many.
int LinesNeeded(const px::Font& font, const std::string& text, int width);

class EditorForm : public ui::Form {
 public:
  // programFolder holds Levels; the pictures must outlive the form.
  EditorForm(ui::Ui& ui, std::string programFolder, const EditorPictures& pictures);

  // Installed: shipped levels read-only, the player's copies in their own folder.
  void UseLevelFolders(LevelFolders folders);

  // The player's sets (empty: none) and the proofs' cache Export reads.
  std::string setsFolder;
  std::string proofsPath;
  // Chooses the set to edit: the shipped one ("Glinto" or empty) or one of
  // setsFolder. False, with `why`, when there is no such set.
  bool OpenSet(const std::string& name, std::string& why);
  const sets::EditedSet& EditedSet() const { return doc_->Set(); }
  // The editor's state; the window shows it.
  Document& Doc() { return *doc_; }
  const Document& Doc() const { return *doc_; }
  // The number of the selected level in the set; 0 when none is selected
  // or the entry is no LEVnn.DAT.
  int SelectedLevel() const;
  // What the window's title says now.
  std::string WindowTitle() const;
  bool Exporting() const { return exportPending_; }

  // Start-up: fills the level list and shows the window. False when the
  // program must end at once (no Levels folder: the user has been told).
  bool Form_Load();
  // False once Exit has closed the window.
  bool Running() const { return running_; }
  // Exit, Esc and the close box: with unsaved changes, asks whether to save
  // them. True when the editor may end.
  bool QueryExit();

  // The game started by Play (an absolute path) and its picture folder,
  // which Check needs for the bricks' shapes.
  std::string gamePath;
  std::string picturesFolder;
  // Seconds Check searches before it says the level is not decided.
  double checkSeconds = 8;

  // ---- events ----------------------------------------------------------------
  void Form_KeyDown(ui::Key key, int shift);
  void lstLevels_Click();
  void Brick_Click(int index);
  void EditScreen_MouseDown(const ui::MouseArgs& a);
  void EditScreen_MouseMove(const ui::MouseArgs& a);
  void EditScreen_MouseUp(const ui::MouseArgs& a);
  void EditScreen_DragDrop(ui::Control& source, double x, double y);
  void BallDir_Click();
  void Command_Click(int index);
  void PollTimer_Timer();
  void Field_Changed(Field f, const ui::TextBox& box);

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
  bool BallDirShowsDown() const { return doc_->Edit().down; }
  // Undo and redo of the changes to the edit area.
  void Undo();
  void Redo();
  // The edit area, and the level Save would write.
  const EditState& Current() const { return doc_->Edit(); }
  lvl::LevelRecord EditLevel() const { return doc_->EditLevel(); }
  lvl::LevelRecord LevelFromWindow() const { return doc_->EditLevel(); }
  bool Unsaved() const { return doc_->Unsaved(); }
  // The file the selected level is read from; empty with none selected.
  std::string LevelPath() const { return doc_->SelectedPath(); }
  // Shows a message in lblMsg, shortening `name` in its middle if it must.
  void ShowMessage(const std::string& before, const std::string& name = {}, const std::string& after = {});
  // The same from one translated text: `filled` holds %1 where the name goes.
  void ShowNamed(const std::string& filled, const std::string& name);
  bool TrailShown() const { return !trail_.empty(); }
  const std::vector<std::pair<int, int>>& TrailPixels() const { return trail_; }
  const std::vector<px::Colour>& TrailColours() const { return trailColours_; }
  bool Checking() const { return check_.Running(); }
  // A verdict of Check is in lblMsg.
  bool VerdictShown() const { return verdictShown_; }
  bool Playing() const { return gameActive_; }

  // ---- controls ------------------------------------------------------------------
  ui::Label Label1, Label3, lblMsg, Label2, Label4;
  ui::FileList lstLevels;
  ui::Picture ScreenPreview;
  ui::Image BallDirPreview;
  std::array<ui::LabelButton, layout::kCommandCount> Command;
  ui::Picture EditScreen;
  ui::Image Ball;  // inside EditScreen: its left and top are the ball start being edited
  std::array<ui::Image, 16> Brick;
  ui::Shape Palette;  // round the bricks: where Tab puts the palette's focus
  ui::Image BallDir, BallUp, BallDown;
  ui::Label LabelSet, lblSetName, lblSetLevels, Label5, Label6, Label7, Label8;
  ui::TextBox txtSetTitle, txtAuthor, txtLicense, txtLevelTitle;
  ui::FocusFrame FocusMark;  // round the list, the edit area or the palette

  // ---- editor state ----------------------------------------------------------------
  lvl::LevelRecord PreviewLevel;  // PreviewGrid and PreviewStart
  int SelectedBrick = 0;
  Cell HoverCell, FramedCell;  // FramedCell is also the keyboard's cell cursor
  ui::Timer PollTimer;  // follows Check and Play while they run

 private:
  std::string SelectedName() const;
  // Tells the user why a level file could not be read.
  void ShowReadProblem(const std::string& name, const lvl::ReadResult& r);
  const px::Surface& BrickPicture(int code) const;
  void DrawCell(int column, int row);
  void PlaceBall();
  void PaintDecoration();
  void ClearCommand();
  void LoadCommand();
  bool SaveCommand();
  void ExitCommand();
  void PlayCommand();
  // The game's options besides the level file: where its window goes, and
  // the number and title it shows.
  std::vector<std::string> PlayOptions();
  void CheckCommand();
  // The set's commands.
  void SetsCommand();
  void NewSetCommand();
  void NewLevelCommand();
  void DuplicateCommand();
  void DeleteCommand();
  void MoveCommand(int by);
  void SetCommandDone(const EditState& before);
  void ExportCommand();
  void FinishExport();
  // Makes `set` the one edited and selects its first level.
  void UseSet(sets::EditedSet set);
  // Shows the document: the list, the fields, the set's name, the title
  // and the preview of the selected level.
  void Sync();
  // The same, presented at once: what a question is read over.
  void ShowDocument();
  void FillFields();
  // The document's way to ask and to tell.
  DocumentTalk Talk();
  // After a command that may have changed the edit area.
  void ShowEditChanges(const EditState& before);
  void UpdateCaption();
  // Selects level n of the set and previews it.
  void SelectLevel(int n);
  // An action on the edit area: a step for undo, and a running check or a
  // shown trail no longer belongs to the level.
  // `joining`: a nudge, which joins the nudges right before it.
  void EditTo(const EditState& after, bool joining = false);
  // A drag with a mouse button held over the edit area: painted as it goes,
  // one step for undo when it ends.
  void StrokeTo(double x, double y);
  void EndStroke();
  // The keyboard's cell cursor.
  void DrawCursor();
  void MoveCursor(int columns, int rows);
  void PaintCursorCell(std::uint8_t code);
  // Tab and Shift+Tab: the list, the edit area, the palette, round again.
  void FocusNext(bool back);
  // The edit area changed by an edit, an undo or a redo.
  void LevelChanged();
  void Apply(const EditState& s);
  void ShowVerdict(const CheckVerdict& v);
  void ShowTrail(const std::vector<std::pair<int, int>>& centres);
  void HideTrail();
  void GameEnded();

  std::string programFolder_;
  const EditorPictures& pictures_;
  bool running_ = false;
  px::FontPtr font_, narrowFont_;
  CheckJob check_;
  std::string progress_;
  bool verdictShown_ = false;
  GameRun game_;
  bool gameActive_ = false;
  std::vector<std::pair<int, int>> trail_;  // pixels of the shown trail
  LevelFolders shippedFolders_;
  std::unique_ptr<Document> doc_;
  bool syncing_ = false;  // the list shows the document: no selection of the maker's
  std::string caption_;
  std::unique_ptr<sets::ProofRunner> proofs_;
  bool exportPending_ = false;
  std::vector<px::Colour> trailColours_;    // and the colour of each
  struct Stroke {
    bool active = false;
    ui::MouseButton button = ui::MouseButton::None;
    bool rect = false;  // Shift held at the press: fill the rectangle
    Cell first;
    double lastX = 0, lastY = 0;
    bool changed = false;
    EditState before;
  };
  Stroke stroke_;
};

}  // namespace ed
