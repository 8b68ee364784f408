#pragma once

// The typographer's rules, each a pass over the visible text (text/typography_text.h); not for other
// code. Each pass takes the characters from `begin` on, stops once it has passed `end` and returns where
// it stopped, so the caller can report progress between calls; a pass's state lives in its object.

#include <cstddef>
#include <vector>

#include "text/typography.h"
#include "text/typography_text.h"

namespace vernalith::typography {

// Runs of spaces inside a line become one (a no-break space when the run held one); spaces at line
// ends go. Indentation at a line's start stays.
class SpaceRunsPass {
public:
    explicit SpaceRunsPass(Cursor& text) : t_(text) {}
    size_t Run(size_t begin, size_t end);

private:
    Cursor& t_;
};

// Three dots or more become an ellipsis; (c), (r), (tm), +-, ->, <-, !=, <=, >=, 1/2, 1/4, 3/4 and a
// small x between numbers become their signs.
class SymbolsPass {
public:
    SymbolsPass(Cursor& text, const TypographySettings& settings) : t_(text), settings_(settings) {}
    size_t Run(size_t begin, size_t end);

private:
    bool Symbol(size_t i);
    bool Fraction(size_t i);
    bool Times(size_t i);

    Cursor& t_;
    const TypographySettings& settings_;
};

// A hyphen or dash between spaced words becomes an em dash bound to the word before it; one opening a
// line before a space, the dash of direct speech; a hyphen in a range of two numbers, an en dash.
class DashesPass {
public:
    explicit DashesPass(Cursor& text) : t_(text) {}
    size_t Run(size_t begin, size_t end);

private:
    bool LineStartDash(size_t i, size_t last);
    bool WordsDash(size_t i, size_t last);
    bool Range(size_t i);

    Cursor& t_;
};

// Quotes, line by line: each decided opening or closing from what stands around it, paired, and given
// «» or „“ by its depth among the pairs. Unpaired quotes and inch marks after digits stay.
class QuotesPass {
public:
    explicit QuotesPass(Cursor& text) : t_(text) {}
    size_t Run(size_t begin, size_t end);

private:
    enum class Kind : uint8_t { Open, Close, Either, Inch };
    struct Token {
        size_t at;
        Kind kind;
        uint32_t laterClosers = 0;  // closing quotes after it that the quotes after it do not pair
        int32_t level = -1;         // its pair's depth; -1: unpaired
        bool opens = false;
    };
    void AddRun(size_t first);
    void FinishLine();

    Cursor& t_;
    std::vector<Token> tokens_;
    std::vector<size_t> stack_;
};

// No space before , . ; : ! ? … or a closing bracket or quote, none after an opening bracket or quote.
class PunctuationSpacesPass {
public:
    explicit PunctuationSpacesPass(Cursor& text) : t_(text) {}
    size_t Run(size_t begin, size_t end);

private:
    void Look(size_t i);
    size_t SpaceAfter(size_t i) const;
    size_t SpaceBefore(size_t i) const;

    Cursor& t_;
};

// No-break spaces: after short words, before particles, in initials, after № and §, after the usual
// abbreviations, between a number and its unit.
class NoBreakSpacesPass {
public:
    NoBreakSpacesPass(Cursor& text, int shortWordLength) : t_(text), shortWordLength_(shortWordLength) {}
    size_t Run(size_t begin, size_t end);

private:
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

}  // namespace vernalith::typography
