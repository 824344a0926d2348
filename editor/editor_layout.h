// The editor window as data: every control's place, the colours and the
// decoration painted onto the window itself. Pixels of the 523 x 387 client
// area, origin top left.
#pragma once
#include <array>

#include "platform/forms/palette.h"
#include "platform/pixels/surface.h"
#include "platform/text/language.h"
#include "rules/field.h"

namespace ed::layout {

// The window of old was 523 pixels wide; the set's panel lies right of it,
// so that everything else keeps its place from the top left.
constexpr int kClassicWidth = 523;
constexpr int kWidth = 733;
constexpr int kHeight = 387;
constexpr const char* kCaption = N_("Glinto Level Editor 1.0");
constexpr const char* kTitle = N_("Glinto Level Editor");  // message boxes

// The window above the black half and the outlines are grey, the bands blue
// with blue command captions, texts, command faces and list ink yellow.
using ui::palette::kBandBlue;
using ui::palette::kGrey;
using ui::palette::kYellow;
constexpr px::Colour kPressedRed = px::Rgb(255, 0, 0);   // pressed command, selected brick
constexpr px::Colour kHoverRed = px::Rgb(192, 0, 0);     // edit area's foreground
constexpr px::Colour kCursorInner = px::kWhite;          // the cell cursor's inner ring
// The way Check found runs from cyan at its start to pink at its end (not
// the pictures' transparent magenta), with a ring round the start and a
// cross at the end.
constexpr px::Colour kTrailStart = px::Rgb(0, 255, 255);
constexpr px::Colour kTrailEnd = px::Rgb(255, 96, 208);
constexpr int kTrailRing = 9, kTrailCross = 4;  // half sizes
constexpr int kPen = 2;  // outlines drawn on the window and the edit area

// Below this line the window is black: the palette and the edit area lie on it.
constexpr int kBlackFrom = 113;
// Full-width bands behind lblMsg and behind Load, Save and Exit (shpCommands),
// and the short one behind BallDir, its caption and Clear.
constexpr px::Rect kMsgBand{0, 71, kWidth, 16};
constexpr px::Rect kCommandBand{0, 89, kWidth, 24};
constexpr px::Rect kClearBand{320, 336, 181, 24};
constexpr px::Rect kMoveBand{kClassicWidth, 351, kWidth - kClassicWidth, 24};  // behind Up and Down

// A label's box is as tall as its font's line (13 pixels for the 8.25-point
// bold face), so that descenders are not cut off.
struct TextDef {
  const char* name;
  px::Rect rect;
  const char* caption;
};
// The set's panel: its title, author and licence, the level list with each
// level's number and title, and the selected level's title.
constexpr int kPanelX = kClassicWidth + 8, kPanelW = 194;
// Clear of the list's focus frame, which runs 3 pixels above the list.
constexpr TextDef kLabel1{"Label1", {kPanelX, 149, 120, 13}, N_("Choose level:")};
constexpr TextDef kLabelSetTitle{"Label5", {kPanelX, 4, 120, 13}, N_("Set title:")};
constexpr TextDef kLabelAuthor{"Label6", {kPanelX, 37, 120, 13}, N_("Author:")};
constexpr TextDef kLabelLicense{"Label7", {kPanelX, 117, 120, 13}, N_("License:")};
constexpr TextDef kLabelLevelTitle{"Label8", {kPanelX, 319, 120, 13}, N_("Level title:")};
constexpr px::Rect kSetTitle{kPanelX, 17, kPanelW, 16};
constexpr px::Rect kAuthor{kPanelX, 50, kPanelW, 16};
constexpr px::Rect kLicense{kPanelX, 130, kPanelW, 16};
constexpr px::Rect kLevelTitle{kPanelX, 332, kPanelW, 16};
// Where the list stood before: the set's name and size.
constexpr TextDef kLabelSet{"LabelSet", {20, 17, 100, 13}, N_("Level set:")};
constexpr px::Rect kSetName{20, 32, 105, 13};
constexpr px::Rect kSetLevels{20, 47, 105, 13};
constexpr TextDef kLabel3{"Label3", {131, 17, 55, 13}, N_("Preview:")};
// lblMsg runs along its band from just right of the preview; a message too
// long for one line takes a second line above, on the same blue.
constexpr TextDef kLblMsg{"lblMsg", {276, 72, 243, 14}, ""};
constexpr int kMsgBottom = 86;
constexpr TextDef kLabel2{"Label2", {329, 178, 81, 13}, N_("Select brick:")};
constexpr TextDef kLabel4{"Label4", {343, 341, 101, 13}, N_(": start direction")};

constexpr px::Rect kLevelList{kPanelX, 165, kPanelW, 150};
constexpr px::Rect kScreenPreview{130, 32, 141, 93};
constexpr px::Rect kBallDirPreview{254, 23, 7, 7};
constexpr px::Rect kSmallBall{263, 23, 7, 7};  // fixed, beside the preview's arrow

// Command(index). Each is as wide as its longest caption of the four
// languages in the window's one font, with a margin on both sides: on the
// band, Sets and New set left of the preview, Load, Save, Check and Play
// right of it, the level commands on the panel's part; below the list, the
// arrows that move a level, Export, and Exit at the window's corner; Clear
// below the palette.
enum : int {
  kClear = 0, kLoad = 1, kSave = 2, kExit = 3, kPlay = 4, kCheck = 5,
  kSets = 6, kNewSet = 7, kNewLevel = 8, kDuplicate = 9, kDelete = 10, kExport = 11, kMoveUp = 12, kMoveDown = 13,
};
constexpr int kCommandCount = 14;
constexpr int kCommandRow = 94, kLowerRow = 356;
constexpr int kPanelCommands = kPanelX + 4;  // clear of Play, which reaches into the panel's band
constexpr std::array<TextDef, kCommandCount> kCommand{{
    {"Command", {453, 341, 48, 14}, N_("Clear")},
    {"Command", {316, kCommandRow, 46, 14}, N_("Load")},
    {"Command", {366, kCommandRow, 55, 14}, N_("Save")},
    {"Command", {kWidth - 8 - 50, kLowerRow, 50, 14}, N_("Exit")},
    {"Command", {481, kCommandRow, 49, 14}, N_("Play")},
    {"Command", {425, kCommandRow, 52, 14}, N_("Check")},
    {"Command", {14, kCommandRow, 49, 14}, N_("Sets")},
    {"Command", {67, kCommandRow, 58, 14}, N_("New set")},
    {"Command", {kPanelCommands, kCommandRow, 46, 14}, N_("New")},
    {"Command", {kPanelCommands + 50, kCommandRow, 47, 14}, N_("Copy")},
    {"Command", {kPanelCommands + 101, kCommandRow, 59, 14}, N_("Delete")},
    {"Command", {kPanelX + 56, kLowerRow, 60, 14}, N_("Export")},
    // The arrows say it in every language; a tip names them.
    {"Command", {kPanelX, kLowerRow, 24, 14}, "\u25B2"},
    {"Command", {kPanelX + 28, kLowerRow, 24, 14}, "\u25BC"},
}};
// The tips of the commands whose captions are pictures.
constexpr const char* kMoveUpTip = N_("Move the level up (Ctrl+Page Up)");
constexpr const char* kMoveDownTip = N_("Move the level down (Ctrl+Page Down)");

constexpr px::Rect kEditScreen{35, 185, rules::kFieldWidth, rules::kFieldHeight};
constexpr px::Rect kScreenBorder{19, 169, 288, 192};  // frame picture round the edit area
constexpr int kBallStartLeft = 120, kBallStartTop = 72;  // inside the edit area
constexpr int kBallSize = 14;
// Furthest the ball's 14 x 14 square can go and stay inside the edit area.
constexpr int kBallMaxLeft = rules::kFieldWidth - kBallSize, kBallMaxTop = rules::kFieldHeight - kBallSize;

// Brick(code): 0 is hidden and only holds the empty cell's picture; it sits
// on the black in a free place of the palette so that erasing a frame round
// it leaves no trace.
constexpr std::array<px::Rect, 16> kBrick{{
    {459, 277, 32, 16},
    {330, 199, 32, 16}, {330, 225, 32, 16}, {330, 251, 32, 16}, {330, 277, 32, 16}, {330, 303, 32, 16},
    {373, 225, 32, 16}, {373, 251, 32, 16}, {373, 277, 32, 16}, {373, 303, 32, 16},
    {416, 225, 32, 16}, {416, 251, 32, 16}, {416, 277, 32, 16}, {416, 303, 32, 16},
    {459, 225, 32, 16}, {459, 251, 32, 16},
}};
// Round the palette, clear of the selection frames 2 pixels outside each brick.
constexpr px::Rect kPaletteOutline{323, 192, 175, 134};

constexpr px::Rect kBallDir{325, 341, 14, 14};

// The preview: cells at half size from (6, 6), its outline just outside them.
constexpr int kPreviewOrigin = 6;
constexpr px::Rect kPreviewOutline{3, 3, 134, 86};

}  // namespace ed::layout
