/*
 * Translates between the text form and level records. Parse reads the source line by line, strips
 * the ';' comment and outer spaces, and opens a new Level at each "level N" header; grid rows fill
 * its record through SetCell, and a 'v' or '^' marker or a start line sets its start. The level
 * before is checked only when the next header or the end of the text arrives. Format writes a
 * level back so that Parse recovers the same cells and start, and Problems judges a record
 * whatever its source. CellChar and CellCode share one table, so codes and characters map both
 * ways.
 */
#include "tools/levels/level_text.h"

#include <cctype>
#include <sstream>

namespace lvltext {

namespace {

// Indexed by cell code: kChars[code] is the character for that code, and CellCode searches the
// table to go back.
constexpr char kChars[16] = {'.', 'W', 'Y', 'G', 'R', 'B', 'y', 'g', 'r', 'b', '#', 'A', 'L', 'K', 'X', '*'};

std::string Trim(const std::string& s) {
  std::size_t a = 0, b = s.size();
  while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
  while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
  return s.substr(a, b - a);
}

// A line without its comment (';' to the end) and outer spaces.
std::string Content(const std::string& line) {
  const std::size_t semi = line.find(';');
  return Trim(semi == std::string::npos ? line : line.substr(0, semi));
}

// Accepts only when stol uses the whole word, so "12x" fails; stol throws on a word that is not a
// number or does not fit a long, and both cases become false.
bool ParseInt(const std::string& word, long& v) {
  if (word.empty()) return false;
  std::size_t used = 0;
  try {
    v = std::stol(word, &used);
  } catch (...) {
    return false;
  }
  return used == word.size();
}

}  // namespace

// Codes 16 and above give '?', which CellCode rejects, so a level holding them does not parse
// back.
char CellChar(std::uint8_t code) { return code < 16 ? kChars[code] : '?'; }

int CellCode(char c) {
  for (int k = 0; k < 16; ++k)
    if (kChars[k] == c) return k;
  return -1;
}

// Column 3, row 2, moving down gives x 104, y 34, dir 1; Format undoes exactly this arithmetic to
// find a marker's cell.
lvl::BallStart SnapStart(int column, int row, bool down) {
  return {std::int16_t(32 * column + 8), std::int16_t(16 * row + 2), std::int16_t(down ? 1 : -1)};
}

bool Parse(const std::string& text, const std::string& name, std::vector<Level>& out, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto failAt = [&](int line, const std::string& what) {
    error = name + ":" + std::to_string(line) + ": " + what;
    return false;
  };
  auto fail = [&](const std::string& what) { return failAt(lineNo, what); };

  // Set again right after each push_back, since growing `out` may move the levels it holds.
  Level* cur = nullptr;
  int rows = 0;            // grid rows read for the current level
  int markers = 0;         // start markers in its grid
  bool startLine = false;  // it has a start line
  // Runs at each new header and at the end of the text: a level needs all its rows and exactly one
  // kind of start, either a marker or a start line.
  auto finish = [&]() {
    if (!cur) return true;
    // Said at the level's header, whatever line the reading has reached.
    const std::string level = "level " + std::to_string(cur->number);
    if (rows < lvl::kRows)
      return failAt(cur->line, level + " has " + std::to_string(rows) + " rows, not " + std::to_string(lvl::kRows));
    if (markers == 0 && !startLine) return failAt(cur->line, level + " has no start ('v' or '^')");
    if (markers > 0 && startLine) return failAt(cur->line, level + " has a start marker and a start line");
    return true;
  };

  while (std::getline(in, raw)) {
    ++lineNo;
    const std::string line = Content(raw);
    if (line.empty()) continue;
    // "level" must be followed by a space or end the line, so a line like "levels" is read as a
    // grid row and fails there.
    if (line.rfind("level", 0) == 0 && (line.size() == 5 || std::isspace(static_cast<unsigned char>(line[5])))) {
      if (!finish()) return false;
      std::istringstream words(line.substr(5));
      std::string num;
      words >> num;
      long n = 0;
      // Numbers from 1 to 99 are accepted here; their order is left to the caller.
      if (!ParseInt(num, n) || n < 1 || n > 99) return fail("level number expected after 'level', got '" + num + "'");
      std::string title;
      std::getline(words, title);
      out.push_back(Level{int(n), Trim(title), lvl::LevelRecord{}, lineNo});
      cur = &out.back();
      rows = markers = 0;
      startLine = false;
      continue;
    }
    if (!cur) return fail("'level N' expected before '" + line + "'");
    if (line.rfind("start", 0) == 0 && (line.size() == 5 || std::isspace(static_cast<unsigned char>(line[5])))) {
      if (rows < lvl::kRows) return fail("start line inside the grid");
      if (startLine) return fail("second start line");
      std::istringstream words(line.substr(5));
      std::string w[3], extra;
      long v[3];
      // Reading a fourth word into `extra` catches trailing text, and a missing word stays empty,
      // which ParseInt rejects.
      words >> w[0] >> w[1] >> w[2] >> extra;
      for (int i = 0; i < 3; ++i)
        if (!ParseInt(w[i], v[i]) || v[i] < -32768 || v[i] > 32767) return fail("start needs X Y DIR as numbers");
      if (!extra.empty()) return fail("start needs X Y DIR as numbers");
      cur->record.start = {std::int16_t(v[0]), std::int16_t(v[1]), std::int16_t(v[2])};
      startLine = true;
      continue;
    }
    if (rows == lvl::kRows) return fail("level " + std::to_string(cur->number) + " has more than 10 rows");
    std::string cells;
    // Spaces are dropped, so "WWWW...." and "W W W W . . . ." read the same.
    for (char c : line)
      if (!std::isspace(static_cast<unsigned char>(c))) cells += c;
    if (int(cells.size()) != lvl::kColumns)
      return fail("a row needs 8 cells, this one has " + std::to_string(cells.size()));
    for (int col = 0; col < lvl::kColumns; ++col) {
      const char c = cells[std::size_t(col)];
      if (c == 'v' || c == '^') {
        ++markers;
        if (markers > 1) return fail("a second start marker");
        // The marker's cell is not set, so it keeps the value it had in the record this level
        // began with.
        cur->record.start = SnapStart(col, rows, c == 'v');
        continue;
      }
      const int code = CellCode(c);
      if (code < 0) return fail(std::string("unknown cell '") + c + "'");
      cur->record.SetCell(col, rows, std::uint8_t(code));
    }
    ++rows;
  }
  return finish();
}

std::string Format(const Level& level) {
  const lvl::LevelRecord& r = level.record;
  int markCol = -1, markRow = -1;
  const lvl::BallStart& st = r.start;
  // A start counts as a snap point when dir is 1 or -1, x - 8 is a multiple of 32, y - 2 a
  // multiple of 16, the cell is inside the grid and empty; x 104, y 34 gives column 3, row 2. The
  // x >= 8 and y >= 2 tests keep the remainders from working on negative values.
  if ((st.dir == 1 || st.dir == -1) && st.x >= 8 && st.y >= 2 && (st.x - 8) % 32 == 0 && (st.y - 2) % 16 == 0 &&
      (st.x - 8) / 32 < lvl::kColumns && (st.y - 2) / 16 < lvl::kRows &&
      r.Cell((st.x - 8) / 32, (st.y - 2) / 16) == lvl::kEmpty) {
    markCol = (st.x - 8) / 32;
    markRow = (st.y - 2) / 16;
  }
  std::ostringstream o;
  // Numbers below 10 get a leading zero, as in "level 07".
  o << "level " << (level.number < 10 ? "0" : "") << level.number;
  if (!level.title.empty()) o << ' ' << level.title;
  o << '\n';
  for (int row = 0; row < lvl::kRows; ++row) {
    o << ' ';
    for (int col = 0; col < lvl::kColumns; ++col) {
      char c = CellChar(r.Cell(col, row));
      if (col == markCol && row == markRow) c = st.dir == 1 ? 'v' : '^';
      o << ' ' << c;
    }
    o << '\n';
  }
  if (markCol < 0) o << "start " << st.x << ' ' << st.y << ' ' << st.dir << '\n';
  return o.str();
}

std::vector<std::string> Problems(const lvl::LevelRecord& r) {
  std::vector<std::string> p;
  for (int row = 0; row < lvl::kRows; ++row)
    for (int col = 0; col < lvl::kColumns; ++col)
      if (r.Cell(col, row) > lvl::kGem)
        p.push_back("cell " + std::to_string(col) + "," + std::to_string(row) + " holds code " +
                    std::to_string(r.Cell(col, row)) + ", which no brick has");
  const lvl::BallStart& st = r.start;
  if (st.dir != 1 && st.dir != -1) p.push_back("start direction " + std::to_string(st.dir) + " is neither 1 nor -1");
  // Returning here keeps the corner checks below inside the grid: the largest x, 242, reaches
  // column (242 + 13) / 32 = 7, and the largest top, 146, reaches row (146 + 13) / 16 = 9.
  if (st.x < 0 || st.x > 242 || st.y < 2 || st.y > 148) {
    p.push_back("start " + std::to_string(st.x) + "," + std::to_string(st.y) + " is outside 0..242 x 2..148");
    return p;
  }
  // The walls are met by equality, so an odd start would pass through them.
  if (st.x % 2 != 0 || st.y % 2 != 0) p.push_back("start " + std::to_string(st.x) + "," + std::to_string(st.y) + " is odd");
  // The editor's 14 x 14 ball, left X and top Y - 2, must lie on empty cells.
  const int l = st.x, t = st.y - 2;
  // The ball's four corners: x 104, y 34 gives left 104 and top 32, so columns 3 and 3, rows 2 and
  // 2, one cell; x 120 would span columns 3 and 4.
  for (int c : {l / 32, (l + 13) / 32})
    for (int rr : {t / 16, (t + 13) / 16})
      if (r.Cell(c, rr) != lvl::kEmpty) {
        // Only the first covered brick is reported.
        p.push_back("the ball starts over the brick in cell " + std::to_string(c) + "," + std::to_string(rr));
        return p;
      }
  return p;
}

}  // namespace lvltext
