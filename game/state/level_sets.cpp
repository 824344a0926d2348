/*
 * Connects the game to its level sets: finding them on disk, choosing one along with its
 * high-score table, and preparing the menu's text and proof status. AllSets is the single list of
 * candidates, and FindPlayableSet searches it by name. ChooseSetByName falls back to the shipped
 * set and hands the result to UseSet, which loads that set's table before showing its best score.
 */
#include "game/state/level_sets.h"

#include "game/scores/hiscores.h"
#include "game/shell/game.h"
#include "platform/pixels/font.h"
#include "platform/text/language.h"

namespace glinto {

using text::Fill;
using text::Tr;

std::string SetsFolder(const Game& g) {
  return g.layout.userData.empty() ? std::string() : g.layout.userData + "/" + sets::kSetsFolder;
}

std::vector<sets::LevelSet> AllSets(const Game& g) {
  std::vector<sets::LevelSet> all{sets::ShippedSet(g.Path("Levels"))};
  const std::string folder = SetsFolder(g);
  if (folder.empty()) return all;
  for (sets::LevelSet& s : sets::ScanSets(folder)) {
    // A scanned set with the shipped set's name stays in the list but carries a problem text.
    if (s.name == sets::kShippedName) s.problem = Tr("the shipped set's name: rename the folder");
    all.push_back(std::move(s));
  }
  return all;
}

bool FindPlayableSet(const Game& g, const std::string& name, sets::LevelSet& out, std::string& why) {
  for (sets::LevelSet& s : AllSets(g)) {
    if (s.name != name) continue;
    // The first set of that name decides: a damaged one is reported, and no later set of the same
    // name is tried.
    if (!s.Playable()) {
      why = Fill(Tr("the level set '%1' is damaged: %2"), {name, s.problem});
      return false;
    }
    out = std::move(s);
    return true;
  }
  why = Fill(Tr("there is no level set '%1'"), {name});
  return false;
}

void UseSet(Game& g, sets::LevelSet set) {
  g.set = std::move(set);
  LoadHiScores(g);
  ShowBestOfSpeed(g);
}

bool ChooseSetByName(Game& g, const std::string& name) {
  sets::LevelSet s;
  std::string why;
  const bool found = !name.empty() && FindPlayableSet(g, name, s, why);
  // An empty name and a failed search both fall back to the shipped set.
  UseSet(g, found ? std::move(s) : sets::ShippedSet(g.Path("Levels")));
  return found;
}

std::string FitText(const px::Font* font, const std::string& utf8, int width) {
  if (!font || font->TextWidth(utf8) <= width) return utf8;
  std::u32string text = px::DecodeUtf8(utf8);
  const std::string ellipsis = "\u2026";
  // Drops one code point at a time until the cut text plus the ellipsis fits; when none fits, the
  // ellipsis alone is returned even if it is wider than width.
  while (!text.empty()) {
    text.pop_back();
    const std::string cut = px::EncodeUtf8(text) + ellipsis;
    if (font->TextWidth(cut) <= width) return cut;
  }
  return ellipsis;
}

int LastLevel(const Game& g) { return g.set.levels > 0 ? g.set.levels : sets::kShippedLevels; }

std::string HiScoresFileName(const Game& g) {
  if (g.set.shipped || g.set.name.empty()) return kHiScoresFile;
  return "HiScores-" + g.set.name + ".DAT";
}

std::string ProofSummaryOf(Game& g, const sets::LevelSet& set) {
  if (!g.proofs) return Tr("not checked");
  std::vector<sets::Proof> verdicts;
  for (const sets::LevelBytes& l : sets::ReadLevels(set.folder, set.levels)) verdicts.push_back(g.proofs->Status(l));
  // If fewer levels are read than the set declares, the result is "being checked" instead of a
  // summary.
  if (int(verdicts.size()) < set.levels) return Tr("being checked");
  return sets::ProofSummary(verdicts);
}

void ProveSets(Game& g, const std::vector<sets::LevelSet>& found) {
  if (!g.proofs) return;
  // The chosen set first: its verdicts are the ones the player looks for.
  for (int pass = 0; pass < 2; ++pass)
    for (const sets::LevelSet& s : found)
      if (s.Playable() && (s.name == g.set.name) == (pass == 0))
        g.proofs->Want(sets::ReadLevels(s.folder, s.levels));
}

}  // namespace glinto
