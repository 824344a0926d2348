// Writes the rule fixtures: plays every case on today's game and keeps, per
// case, its start, levels and keys with the trace of every tick (NAME.case)
// and the game's own recording of it (NAME.glr).
//
//   record_rule_fixtures [FOLDER]   (default: the source tree's fixtures)
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "proof/random_levels.h"
#include "tests/rules/rule_harness.h"

namespace {

using rulecases::Case;
using namespace rulecases;

// The random levels' draws: the same numbers on every machine and library.
class Rng : public check::Draws {
 public:
  using Draws::Draws;
  int Below(int n) { return int(Next() % std::uint64_t(n)); }
  bool Chance(int percent) { return Below(100) < percent; }
};

// Ten rows of eight cells: '.' empty, hex digits the codes 0..15, 'z' a code
// past the gem (200).
lvl::LevelRecord Rows(const std::vector<std::string>& rows, int x, int y, int dir) {
  lvl::LevelRecord rec;
  for (int r = 0; r < lvl::kRows && r < int(rows.size()); ++r)
    for (int c = 0; c < lvl::kColumns && c < int(rows[std::size_t(r)].size()); ++c) {
      const char ch = rows[std::size_t(r)][std::size_t(c)];
      std::uint8_t code = 0;
      if (ch >= '0' && ch <= '9') code = std::uint8_t(ch - '0');
      else if (ch >= 'a' && ch <= 'f') code = std::uint8_t(ch - 'a' + 10);
      else if (ch == 'z') code = 200;
      rec.SetCell(c, r, code);
    }
  rec.start = {std::int16_t(x), std::int16_t(y), std::int16_t(dir)};
  return rec;
}

// Keys as runs: {bits, ticks}.
std::vector<std::uint8_t> Keys(const std::vector<std::pair<int, int>>& runs) {
  std::vector<std::uint8_t> keys;
  for (const auto& [bits, n] : runs) keys.insert(keys.end(), std::size_t(n), std::uint8_t(bits));
  return keys;
}

constexpr int L = kLeft, R = kRight, P = kPause, X = kRestart, Q = kQuit;
constexpr int kSpeeds[] = {5, 9, 13, 17};

lvl::LevelRecord RandomLevel(Rng& rng, int density) {
  lvl::LevelRecord rec;
  for (auto& cell : rec.cells) {
    if (!rng.Chance(density)) continue;
    cell = std::uint8_t(rng.Between(1, 15));
    // Mostly the white the ball starts with, so that levels do get cleared.
    if (rng.Chance(density < 10 ? 60 : 25)) cell = lvl::kWhite;
    if (rng.Chance(3)) cell = std::uint8_t(rng.Between(16, 255));
  }
  // Starts anywhere, odd, off the field and in every direction word.
  const int pick = rng.Below(10);
  if (pick < 6) {
    rec.start.x = std::int16_t(rng.Between(0, 123) * 2);
    rec.start.y = std::int16_t(rng.Between(0, 75) * 2);
  } else if (pick < 8) {
    rec.start.x = std::int16_t(rng.Between(-5, 260));
    rec.start.y = std::int16_t(rng.Between(-5, 165));
  } else {
    rec.start.x = std::int16_t(rng.Between(-32768, 32767));
    rec.start.y = std::int16_t(rng.Between(-32768, 32767));
  }
  const int dirs[] = {0, 1, 1, 0, 2, -1};
  rec.start.dir = std::int16_t(dirs[rng.Below(6)]);
  return rec;
}

std::vector<std::uint8_t> RandomKeys(Rng& rng, int ticks) {
  std::vector<std::uint8_t> keys;
  while (int(keys.size()) < ticks) {
    const int what = rng.Below(100);
    int bits = 0, n = 1;
    if (what < 30) bits = 0, n = rng.Between(1, 80);          // let it bounce
    else if (what < 50) bits = L, n = rng.Between(2, 50);     // steer runs
    else if (what < 70) bits = R, n = rng.Between(2, 50);
    else if (what < 85) bits = rng.Chance(50) ? L : R;        // taps
    else if (what < 88) bits = L | R, n = rng.Between(1, 10);
    else if (what < 93) bits = P | (rng.Chance(30) ? L : 0), n = rng.Between(1, 3);  // pause
    else if (what < 96) bits = X;                             // restart
    else if (what < 97) bits = Q;                             // quit
    else bits = rng.Below(32), n = rng.Between(1, 4);         // anything at once
    keys.insert(keys.end(), std::size_t(n), std::uint8_t(bits));
  }
  keys.resize(std::size_t(ticks));
  return keys;
}

int Next(int level) { return level >= 45 ? 1 : level + 1; }

void RandomCases(std::vector<Case>& out) {
  Rng rng(0x51C0FFEE);
  for (int i = 0; i < 110; ++i) {
    Case c;
    c.name = "random-" + std::to_string(1000 + i).substr(1);
    c.speedDelay = std::int16_t(kSpeeds[rng.Below(4)]);
    c.practice = rng.Chance(20);
    c.level = std::int16_t(rng.Chance(20) ? 45 : rng.Between(1, 45));
    const int scores[] = {0, 0, 4990, 9990, 4700, rng.Between(0, 30000)};
    c.score = scores[rng.Below(6)];
    c.extraLives = std::int16_t(rng.Chance(70) ? c.score / 5000 : 0);
    c.lives = std::int16_t(rng.Between(1, 5));
    c.hiScore = rng.Chance(50) ? 0 : rng.Between(0, 12000);
    const int densities[] = {4, 8, 15, 30, 55};
    int level = c.level;
    for (int k = 0; k < 3; ++k, level = Next(level)) c.levels.emplace_back(level, RandomLevel(rng, densities[rng.Below(5)]));
    c.keys = RandomKeys(rng, rng.Between(300, 2000));
    out.push_back(std::move(c));
  }
}

// Few bricks the ball is swept under column by column, so that levels do
// end: with the bonus left or run down, extra lives on the way, the wrap.
void SweepCases(std::vector<Case>& out) {
  Rng rng(0x5EE9C1EA);
  for (int i = 0; i < 30; ++i) {
    Case c;
    c.name = "sweep-" + std::to_string(100 + i).substr(1);
    c.speedDelay = std::int16_t(kSpeeds[rng.Below(4)]);
    c.practice = rng.Chance(25);
    c.level = std::int16_t(rng.Chance(30) ? 45 : rng.Between(1, 44));
    const int scores[] = {0, 4950, 9900, 4990, rng.Between(0, 20000)};
    c.score = scores[rng.Below(5)];
    c.extraLives = std::int16_t(rng.Chance(80) ? c.score / 5000 : 0);
    c.lives = std::int16_t(rng.Between(1, 5));
    c.hiScore = rng.Chance(50) ? 0 : rng.Between(0, 12000);
    int level = c.level;
    for (int k = 0; k < 3; ++k, level = Next(level)) {
      lvl::LevelRecord rec;
      const int bricks = rng.Between(1, 4);
      for (int b = 0; b < bricks; ++b) rec.SetCell(rng.Below(8), rng.Between(0, 6), lvl::kWhite);
      if (rng.Chance(40)) rec.SetCell(rng.Below(8), rng.Between(0, 6), lvl::kGem);
      if (rng.Chance(30)) {
        rec.SetCell(rng.Below(8), rng.Between(0, 6), lvl::kKey);
        rec.SetCell(rng.Below(8), rng.Between(0, 6), lvl::kLock);
      }
      rec.start = {std::int16_t(2 * rng.Between(1, 12)), std::int16_t(2 * rng.Between(55, 74)), std::int16_t(rng.Below(2))};
      c.levels.emplace_back(level, rec);
    }
    for (int sweep = 0; sweep < 2; ++sweep)
      for (int col = 0; col < 8; ++col) {
        c.keys.insert(c.keys.end(), std::size_t(rng.Between(90, 110)), 0);
        c.keys.insert(c.keys.end(), 16, std::uint8_t(sweep == 0 ? R : L));
      }
    out.push_back(std::move(c));
  }
}

// Two codes side by side across the ball's way up, and one above the other
// in the column it is steered to later; a wall of each beside the start
// for the side probes.
void PairCases(std::vector<Case>& out) {
  std::vector<std::uint8_t> codes;
  for (int k = 1; k <= 15; ++k) codes.push_back(std::uint8_t(k));
  codes.push_back(200);
  for (std::uint8_t a : codes)
    for (std::uint8_t b : codes) {
      Case c;
      char name[32];
      std::snprintf(name, sizeof name, "pair-%03d-%03d", a, b);
      c.name = name;
      lvl::LevelRecord rec;
      rec.SetCell(3, 3, a);
      rec.SetCell(4, 3, b);
      rec.SetCell(6, 1, a);
      rec.SetCell(6, 2, b);
      rec.SetCell(1, 7, a);
      rec.SetCell(1, 8, b);
      rec.SetCell(7, 9, lvl::kWhite);  // keeps the level from ending on the first pair
      rec.start = {124, 120, 0};
      c.levels.emplace_back(1, rec);
      c.levels.emplace_back(2, rec);
      c.keys = Keys({{0, 110}, {R, 34}, {0, 90}, {L, 20}, {0, 40}, {L, 45}, {0, 60}, {L, 20}, {R, 6}, {0, 40}});
      out.push_back(std::move(c));
    }
}

Case Scripted(const std::string& name, std::vector<std::pair<int, lvl::LevelRecord>> levels,
              std::vector<std::pair<int, int>> runs) {
  Case c;
  c.name = name;
  // The level after the first is the same again, so that a level end goes on.
  const int next = Next(levels.front().first);
  bool hasNext = false;
  for (const auto& l : levels) hasNext = hasNext || l.first == next;
  if (!hasNext) levels.emplace_back(next, levels.front().second);
  c.levels = std::move(levels);
  c.keys = Keys(runs);
  return c;
}

void ScriptedCases(std::vector<Case>& out) {
  // Walls: steered onto them from every start near them, odd ones too, and
  // pushed onto and past them by bricks whose corners throw the ball outwards.
  const std::vector<std::string> nearWalls = {"........", "a......a", "........", ".a....a.", "........",
                                              "a......a", "........", ".a....a.", "........", "1......."};
  for (int x : {-3, 0, 1, 2, 3, 4, 5, 7, 30, 33, 214, 239, 240, 241, 243, 244, 245, 246, 247, 250}) {
    const int toward = x < 128 ? L : R;
    for (int y : {20, 71}) {
      Case c = Scripted("wall-x" + (x < 0 ? "m" + std::to_string(-x) : std::to_string(x)) + "-y" + std::to_string(y),
                        {{1, Rows(nearWalls, x, y, y > 50 ? 1 : 0)}},
                        {{toward, 40}, {0, 30}, {toward, 5}, {toward == L ? R : L, 3}, {toward, 60}, {0, 20},
                         {toward == L ? R : L, 25}, {toward, 40}});
      out.push_back(std::move(c));
    }
  }

  // Keys and locks: a lock met without a key, a key met while one is held,
  // then a lock opened.
  out.push_back(Scripted("keys-lock-first", {{1, Rows({"........", "...c....", "........", "........", "........",
                                                       "...d....", "...d....", "........", "........", "1......."},
                                                      100, 40, 0)}},
                         {{0, 200}, {R, 2}, {0, 200}}));
  out.push_back(Scripted("keys-two-keys", {{1, Rows({".....c..", "........", "........", "...dd...", "........",
                                                     "........", "........", "........", "........", "1......."},
                                                    124, 120, 0)}},
                         {{0, 250}, {R, 30}, {0, 150}}));
  out.push_back(Scripted("keys-key-lock-key", {{1, Rows({"........", "..c.d...", "........", "........", "........",
                                                         "..d.c...", "........", "........", "........", "1......."},
                                                        70, 120, 0)}},
                         {{0, 150}, {R, 32}, {0, 150}, {L, 32}, {0, 150}, {R, 32}, {0, 150}}));

  // Arrows: each one met turns the steering round.
  out.push_back(Scripted("arrows", {{1, Rows({"..bbb...", "........", "........", "b......b", "........", "........",
                                             "...bb...", "........", "........", "1......."},
                                            96, 100, 0)}},
                         {{0, 60}, {R, 40}, {0, 40}, {R, 40}, {L, 60}, {0, 80}, {L, 90}, {R, 90}, {0, 40}}));

  // Death bricks: a life lost and the level again, the last life, practice.
  const auto death = Rows({"........", "...e....", "........", "........", "........", "........", "........", "........",
                           "........", "1......."},
                          100, 120, 0);
  for (int lives : {1, 2, 5}) {
    Case c = Scripted("death-lives" + std::to_string(lives), {{1, death}}, {{0, 300}, {R, 10}, {0, 200}});
    c.lives = std::int16_t(lives);
    out.push_back(c);
  }
  {
    Case c = Scripted("death-practice", {{7, death}}, {{0, 300}, {R, 10}, {0, 200}});
    c.practice = true;
    c.level = 7;
    c.score = 40;
    out.push_back(c);
  }
  {
    // A death brick beside a colour brick: the sprite stays, the grid does not.
    Case c = Scripted("death-beside-brick", {{1, Rows({"........", "...e1...", "........", "........", "........",
                                                       "........", "........", "........", "........", "....1..."},
                                                      124, 120, 0)}},
                      {{0, 150}, {R, 6}, {0, 150}});
    out.push_back(c);
  }
  for (int lives : {1, 3}) {
    Case c = Scripted("restart-lives" + std::to_string(lives), {{1, death}},
                      {{0, 30}, {X, 1}, {0, 30}, {X, 3}, {0, 20}, {X, 1}, {0, 50}});
    c.lives = std::int16_t(lives);
    out.push_back(c);
  }

  // Gems: bounced off while colour bricks are left, taken after.
  out.push_back(Scripted("gems-after-bricks",
                         {{1, Rows({"........", "...f....", "........", "......1.", "........", "........", "........",
                                    "........", "........", "........"},
                                   100, 120, 0)},
                          {2, Rows({"f.......", "........", "........", "........", "........", "........", "........",
                                    "........", "........", "........"},
                                   10, 120, 0)}},
                         {{0, 150}, {R, 45}, {0, 100}, {L, 45}, {0, 200}}));
  out.push_back(Scripted("gems-only", {{1, Rows({"f......f", "........", "........", "........", "........", "........",
                                                "........", "........", "........", "........"},
                                               10, 120, 0)},
                                       {2, death}},
                         {{0, 150}, {R, 105}, {0, 200}}));
  out.push_back(Scripted("no-bricks-at-all", {{1, Rows({"........", "...a....", "........", "........", "........",
                                                        "........", "........", "........", "........", "........"},
                                                       100, 120, 0)}},
                         {{0, 300}, {L, 20}, {R, 80}, {0, 100}}));

  // Level ends: with the bonus left, with none (the bar runs out while the
  // ball bounces in an empty column), the wrap from the last level, a missing
  // next level.
  const auto oneBrick = Rows({"........", "...1....", "........", "........", "........", "........", "........", "........",
                              "........", "........"},
                             100, 120, 0);
  const auto farBrick = Rows({"........", "......1.", "........", "........", "........", "........", "........", "........",
                              "........", "........"},
                             20, 120, 0);
  for (int speed : kSpeeds) {
    Case c = Scripted("end-bonus-speed" + std::to_string(speed), {{1, oneBrick}, {2, oneBrick}},
                      {{0, 400}, {P, 1}, {0, 300}, {R, 4}, {0, 100}});
    c.speedDelay = std::int16_t(speed);
    out.push_back(c);
  }
  {
    Case c = Scripted("end-no-bonus", {{1, farBrick}, {2, oneBrick}}, {{0, 3700}, {R, 95}, {0, 300}});
    c.speedDelay = 17;
    out.push_back(c);
  }
  {
    Case c = Scripted("end-no-bonus-paused", {{1, farBrick}, {2, oneBrick}},
                      {{0, 1000}, {P, 2}, {0, 1000}, {P | L, 1}, {0, 1800}, {R, 95}, {0, 200}});
    c.speedDelay = 17;
    out.push_back(c);
  }
  {
    Case c = Scripted("end-wrap-to-first", {{45, oneBrick}, {1, farBrick}}, {{0, 400}, {R, 80}, {0, 200}});
    c.level = 45;
    c.score = 1234;
    out.push_back(c);
  }
  {
    Case c = Scripted("end-next-missing", {{3, oneBrick}}, {{0, 600}});
    c.levels.pop_back();
    c.level = 3;
    c.score = 500;
    out.push_back(c);
  }

  // Extra lives: one multiple passed, two passed at once, passed while the
  // bonus is counted; in practice too.
  struct Points {
    const char* name;
    int score, extra, lives;
    bool practice;
  };
  const Points points[] = {{"life-4999", 4999, 0, 3, false},   {"life-9990-none-paid", 9990, 0, 2, false},
                           {"life-9998-one-paid", 9998, 1, 5, false}, {"life-4500-bonus", 4500, 0, 4, false},
                           {"life-14950", 14950, 2, 1, false},  {"life-practice-4990", 4990, 0, 5, true},
                           {"life-practice-9990", 9990, 3, 5, true}};
  const auto twoBricks = Rows({"........", "...11...", "........", "........", "........", "........", "........",
                               "........", "........", "...d...."},
                              124, 120, 0);
  for (const Points& p : points) {
    Case c = Scripted(p.name, {{1, twoBricks}, {2, twoBricks}}, {{0, 300}, {L, 12}, {0, 300}});
    c.score = p.score;
    c.extraLives = std::int16_t(p.extra);
    c.lives = std::int16_t(p.lives);
    c.practice = p.practice;
    c.hiScore = p.practice ? 0 : 10000;
    out.push_back(c);
  }

  // Practice games: level ends play the same level again from nothing.
  {
    Case c = Scripted("practice-end", {{12, oneBrick}}, {{0, 700}, {Q, 1}, {0, 10}});
    c.levels.pop_back();
    c.practice = true;
    c.level = 12;
    c.score = 77;
    out.push_back(c);
  }

  // Quitting: at once, from a pause, with a score that takes a place.
  out.push_back(Scripted("quit-at-once", {{1, oneBrick}}, {{Q, 1}, {0, 10}}));
  {
    Case c = Scripted("quit-with-score", {{1, oneBrick}}, {{0, 50}, {P | Q, 1}, {0, 10}});
    c.score = 3000;
    out.push_back(c);
  }
  {
    Case c = Scripted("quit-below-table", {{1, oneBrick}}, {{0, 50}, {Q | L | R, 1}, {0, 10}});
    c.hiScore = 9000;
    out.push_back(c);
  }

  // The same level at the four speeds, normal and practice.
  const auto busy = Rows({"1z2.6.1.", ".1.1.d.1", "1.7.1.1.", ".b.1.1.c", "1.1.1.1.", ".1.e.1.1", "1.1.1.1.",
                          ".1.1.1.1", "........", "f......."},
                         122, 140, 0);
  for (int speed : kSpeeds)
    for (bool practice : {false, true}) {
      Case c = Scripted("speed" + std::to_string(speed) + (practice ? "-practice" : "-normal"), {{5, busy}, {6, busy}},
                        {{0, 200}, {L, 30}, {0, 100}, {R, 70}, {0, 200}, {L, 50}, {0, 300}, {R, 20}, {0, 300}});
      c.speedDelay = std::int16_t(speed);
      c.practice = practice;
      c.level = 5;
      out.push_back(c);
    }
}

}  // namespace

int main(int argc, char** argv) {
  // `--rules 2`: the same random and scripted games under the second rules,
  // as v2-NAME, leaving the first rules' fixtures (and the recordings
  // earlier builds made of them) as they stand.
  std::vector<std::string> args(argv + 1, argv + argc);
  int version = rules::kRulesVersion1;
  if (args.size() >= 2 && args[0] == "--rules") {
    version = std::atoi(args[1].c_str());
    args.erase(args.begin(), args.begin() + 2);
  }
  const std::string folder = !args.empty() ? args[0] : GLINTO_RULE_FIXTURES;
  std::vector<Case> cases;
  RandomCases(cases);
  SweepCases(cases);
  if (version == rules::kRulesVersion1) PairCases(cases);
  ScriptedCases(cases);
  if (version != rules::kRulesVersion1) {
    for (Case& c : cases) {
      c.name = "v" + std::to_string(version) + "-" + c.name;
      c.rules = std::uint8_t(version);
    }
  }
  std::filesystem::create_directories(folder);
  std::size_t bytes = 0, ticks = 0;
  for (const Case& c : cases) {
    const Played p = Play(c, GLINTO_PICTURES);
    const std::string text = WriteCaseFile(c, p.records);
    std::ofstream(folder + "/" + c.name + ".case", std::ios::binary | std::ios::trunc) << text;
    std::ofstream glr(folder + "/" + c.name + ".glr", std::ios::binary | std::ios::trunc);
    glr.write(reinterpret_cast<const char*>(p.recording.data()), std::streamsize(p.recording.size()));
    bytes += text.size() + p.recording.size();
    ticks += p.records.size() - 1;
  }
  std::printf("%zu cases, %zu ticks, %zu bytes\n", cases.size(), ticks, bytes);
  return 0;
}
