#pragma once

// The typographer's rules over the visible text of a line (text/typography_text.h); not for other code.
//
// The rules run in three passes after the line is built (which also collapses the runs of spaces):
// InsertionPass (the no-break spaces missing after abbreviations and numbers), SignsPass (the ellipsis,
// symbols, dashes, quotes) and SpacingPass (the spaces around punctuation, the no-break spaces). Each
// rule looks at one character at a time, left to right, and never makes a case for a rule that ran
// before it, so a second run changes nothing.

#include <cstddef>
#include <vector>

#include "text/typography.h"
#include "text/typography_text.h"

namespace vernalith::typography {

// Three dots or more become an ellipsis; (c), (r), (tm), +-, ->, <-, !=, <=, >=, 1/2, 1/4, 3/4 and a
// small x between numbers become their signs.
class SymbolsRule {
public:
    SymbolsRule(Cursor& text, const TypographySettings& settings) : t_(text), settings_(settings) {}
    // Applies the rule to the character at i, the pass's next stop, unless it was looked at already.
    void At(size_t i);
    void StartLine() { done_ = 0; }
    // Applies the rule to every character up to `last` not yet looked at. The dash rule asks for a few
    // characters ahead of it, so it sees them as they will be.
    void Through(size_t last);

private:
    size_t Look(size_t i);
    bool Symbol(size_t i);
    bool Sign(size_t i);
    bool Fraction(size_t i);
    bool Times(size_t i);

    Cursor& t_;
    const TypographySettings& settings_;
    size_t done_ = 0;
};

// A hyphen or dash between spaced words becomes an em dash bound to the word before it; one opening a
// line before a space, the dash of direct speech; a hyphen in a range of two numbers, an en dash.
class DashesRule {
public:
    DashesRule(Cursor& text, SymbolsRule* symbols) : t_(text), symbols_(symbols) {}
    void Look(size_t i);

private:
    void SymbolsThrough(size_t last) {
        if (symbols_) symbols_->Through(last);
    }
    bool LineStartDash(size_t i, size_t last);
    bool WordsDash(size_t i, size_t last);
    bool Range(size_t i);

    Cursor& t_;
    SymbolsRule* symbols_;
};

// Quotes, line by line: each decided opening or closing from what stands around it, paired, and given
// «» or „“ by its depth among the pairs. Unpaired quotes and inch marks after digits stay.
class QuotesRule {
public:
    explicit QuotesRule(Cursor& text) : t_(text) {}
    void StartLine() { runEnd_ = Cursor::npos; }
    void Look(size_t i);
    // Decides the quotes of the line that has just ended.
    void FinishLine();

private:
    enum class Kind : uint8_t { Open, Close, Either, Inch };
    struct Token {
        size_t at = 0;
        Kind kind = Kind::Either;
        int32_t level = -1;  // its pair's depth; -1: unpaired
        bool opens = false;
        uint32_t run = 0;    // quotes standing together share a run
        bool spaced = true;  // the spaces next to it follow the quote rules
    };
    void AddRun(size_t first);
    void DecideRuns();
    // How many quotes stand right after the quote k, in its run.
    size_t Followers(size_t k) const;

    Cursor& t_;
    std::vector<Token> tokens_;
    std::vector<size_t> stack_;
    size_t runEnd_ = Cursor::npos;  // the last quote of the run last added
};

// The ellipsis and symbols, dashes and quotes, in one pass.
class SignsPass {
public:
    SignsPass(Cursor& text, const TypographySettings& settings);
    // Runs over the whole line the cursor is on.
    void RunLine(Pacer& pacer);

private:
    size_t Look(size_t k);

    Cursor& t_;
    uint8_t stops_ = 0;
    bool symbolsOn_, dashesOn_, quotesOn_;
    SymbolsRule symbols_;
    DashesRule dashes_;
    QuotesRule quotes_;
};

// No space before , . ; : ! ? … or a closing bracket or quote, none after an opening bracket or quote.
class PunctuationSpacesRule {
public:
    explicit PunctuationSpacesRule(Cursor& text) : t_(text) {}
    void Look(size_t i);

private:
    size_t SpaceAfter(size_t i) const;
    size_t SpaceBefore(size_t i) const;

    Cursor& t_;
};

// No-break spaces: after short words, before particles, in initials, after № and §, after the usual
// abbreviations, between a number and its unit.
class NoBreakSpacesRule {
public:
    NoBreakSpacesRule(Cursor& text, int shortWordLength) : t_(text), shortWordLength_(shortWordLength) {}
    // Binds the space at i when a rule says so.
    void Look(size_t i);
    // Puts a no-break space after the full stop or digit at i where one is missing ("г.Воронеж",
    // "1000000руб."). Done for a whole line before any other rule, so they all see the space as a second
    // run will.
    void Insert(size_t i);

private:
    int BindsPlainSpace(size_t i) const;
    bool BindsSpace(size_t i) const;
    bool AfterShortWord(size_t before, size_t after) const;
    bool BeforeParticle(size_t before, size_t after) const;
    bool InInitials(size_t before, size_t after) const;
    bool AfterAbbreviation(size_t before, size_t after) const;
    bool BeforeUnit(size_t before, size_t after) const;
    // The letters ending at `last`, followed by a full stop, are one of the abbreviations.
    bool IsAbbreviationAt(size_t last) const;
    // A no-break space to put in where none stands: after an abbreviation's full stop, between digits
    // and a unit.
    bool NeedsInsertedSpace(size_t i) const;

    Cursor& t_;
    int shortWordLength_;
};

// The no-break spaces put in where a space is missing, in a pass of their own before the others.
class InsertionPass {
public:
    InsertionPass(Cursor& text, int shortWordLength) : t_(text), rule_(text, shortWordLength) {}
    void RunLine(Pacer& pacer);

private:
    Cursor& t_;
    NoBreakSpacesRule rule_;
};

// The spaces around punctuation, then the no-break spaces, in one pass.
class SpacingPass {
public:
    SpacingPass(Cursor& text, const TypographySettings& settings);
    // Runs over the whole line the cursor is on.
    void RunLine(Pacer& pacer);

private:
    size_t Look(size_t k);

    Cursor& t_;
    uint8_t stops_ = 0;
    bool spacesOn_, noBreakOn_;
    SpaceSkip skip_ = kNoSkip;
    PunctuationSpacesRule punctuation_;
    NoBreakSpacesRule noBreak_;
};

}  // namespace vernalith::typography
