/*
 * Turns the solver's answer on a stored board, and sampled deals for a level dealt at random, into
 * one report and its text. The shorter check solves the board and hands the result to the longer
 * one, which runs the deals before measuring difficulty. The text functions only read a filled
 * report.
 */
#include "board/LevelProof.h"

#include "board/FairDeal.h"
#include "engine/base/Random.h"

#include <algorithm>
#include <cstdio>

LevelProof::Report LevelProof::check(const std::vector<BoardTile>& tilesInKeyOrder, bool dealt, int deals,
                                     int lines, int shift) {
    LevelSolver::Options options;
    options.shift = shift;
    return check(LevelSolver(tilesInKeyOrder, options).solve(), tilesInKeyOrder, dealt, deals, lines, shift);
}

LevelProof::Report LevelProof::check(const LevelSolver::Result& stored,
                                     const std::vector<BoardTile>& tilesInKeyOrder, bool dealt, int deals,
                                     int lines, int shift) {
    Report r;
    r.verdict = stored.verdict;
    r.reason = stored.reason;
    r.clearable = stored.verdict == LevelSolver::Verdict::Clearable;
    // An invalid board is neither dealt nor measured, so its deal count stays 0. The verdict keeps
    // describing the stored board even when the deals decide clearable.
    if (dealt && stored.verdict != LevelSolver::Verdict::Invalid) {
        // At least one deal runs, since verdictText takes a count above 0 as the sign of a sampled
        // level.
        r.deals = std::max(1, deals);
        for (int k = 1; k <= r.deals; ++k) {
            // Seeding per deal keeps deal k independent of how many random numbers earlier deals
            // drew.
            tw::random::seed(k);
            const FairDeal::LevelDeal deal =
                FairDeal::dealLevel(tilesInKeyOrder, FairDeal::kLevelStart, shift);
            r.dealsProven += deal.proven;
            r.mostTries = std::max(r.mostTries, deal.tries);
        }
        // A single unproven deal fails the level: 30 proven of 32 gives false and, if the solver
        // left no reason, a count of 2.
        r.clearable = r.dealsProven == r.deals;
        if (!r.clearable && r.reason.empty())
            r.reason = std::to_string(r.deals - r.dealsProven) + " game deals not proven clearable";
    }
    if (lines > 0 && r.verdict != LevelSolver::Verdict::Invalid)
        r.difficulty = LevelDifficulty::measure(tilesInKeyOrder, dealt, lines, 1, shift);
    return r;
}

std::string LevelProof::verdictText(const Report& r) {
    std::string text;
    if (r.deals > 0) {
        text = std::string(r.clearable ? "clearable" : "not clearable") + " on " +
               std::to_string(r.dealsProven) + " of " + std::to_string(r.deals) + " game deals (at most " +
               std::to_string(r.mostTries) + " tries)";
    } else {
        text = r.clearable ? "clearable without a reshuffle"
                           : std::string("not clearable (") + LevelSolver::verdictName(r.verdict) + ")";
    }
    if (!r.clearable && !r.reason.empty()) text += ": " + r.reason;
    return text;
}

std::string LevelProof::difficultyText(const LevelDifficulty::Report& d) {
    char buf[320];
    // Adding 0.5 before the cast rounds the share, so 0.875 prints as 88%. The temporary string
    // behind c_str() lives until this call ends.
    std::snprintf(buf, sizeof buf,
                  "difficulty %.1f (dead board on %.0f%% of random lines, %.2f reshuffles a line, %.1f pairs "
                  "on offer; model solve time %.0f/%.0f/%.0f s fast/typical/slow%s)",
                  d.score, 100.0 * d.deadShare, d.reshuffles, d.averagePairs, d.fastSeconds, d.typicalSeconds,
                  d.slowSeconds,
                  d.dealsProven < 1.0 ? (", first deal proven " +
                                         std::to_string(static_cast<int>(100.0 * d.dealsProven + 0.5)) + "%")
                                            .c_str()
                                      : "");
    return buf;
}
