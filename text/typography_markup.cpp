// The typographer's view of HTML: which parts of the source are tags, comments, protected elements,
// URLs, e-mail addresses and entities, and how the result is written back around them.

#include <algorithm>
#include <array>
#include <cstring>

#include "core/huge_pages.h"
#include "text/typography_text.h"

namespace vernalith::typography {
namespace {

struct EntityRow {
    std::u16string_view name;
    char16_t c;
};

// The named entities read as their characters. The first of two names for a character is the one
// written.
constexpr EntityRow kEntities[] = {
    {u"nbsp", u'\u00A0'}, {u"laquo", u'«'},      {u"raquo", u'»'},     {u"bdquo", u'„'},
    {u"ldquo", u'“'},     {u"rdquo", u'”'},      {u"mdash", u'—'},     {u"ndash", u'–'},
    {u"hellip", u'…'},    {u"copy", u'©'},       {u"reg", u'®'},       {u"trade", u'™'},
    {u"plusmn", u'±'},    {u"rarr", u'→'},       {u"larr", u'←'},      {u"frac12", u'½'},
    {u"frac14", u'¼'},    {u"frac34", u'¾'},     {u"times", u'×'},     {u"ne", u'≠'},
    {u"le", u'≤'},        {u"ge", u'≥'},         {u"quot", u'"'},      {u"amp", u'&'},
    {u"lt", u'<'},        {u"gt", u'>'},         {u"apos", u'\''},     {u"lsquo", u'‘'},
    {u"rsquo", u'’'},     {u"sbquo", u'‚'},      {u"minus", u'−'},     {u"sect", u'§'},
    {u"numero", u'№'},    {u"deg", u'°'},        {u"middot", u'·'},    {u"thinsp", u'\u2009'},
    {u"ensp", u'\u2002'}, {u"emsp", u'\u2003'},  {u"shy", u'\u00AD'},  {u"bull", u'•'},
    {u"euro", u'€'},      {u"prime", u'′'},      {u"Prime", u'″'},     {u"hyphen", u'‐'},
    {u"dash", u'‐'},      {u"QUOT", u'"'},       {u"AMP", u'&'},       {u"LT", u'<'},
    {u"GT", u'>'},        {u"COPY", u'©'},       {u"REG", u'®'},       {u"TRADE", u'™'},
    {u"half", u'½'},      {u"rightarrow", u'→'}, {u"leftarrow", u'←'}, {u"pm", u'±'},
    {u"ldquor", u'„'},    {u"rdquor", u'”'},     {u"lsquor", u'‚'},    {u"NonBreakingSpace", u'\u00A0'},
};

// The characters the procedure puts in, written with `entities` as these names.
constexpr std::u16string_view kWrittenNames[] = {
    u"nbsp",  u"laquo",  u"raquo", u"bdquo", u"ldquo",  u"rdquo",  u"mdash",  u"ndash", u"hellip", u"copy", u"reg",
    u"trade", u"plusmn", u"rarr",  u"larr",  u"frac12", u"frac14", u"frac34", u"times", u"ne",     u"le",   u"ge"};

constexpr char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool StartsWithNoCase(std::u16string_view text, size_t at, std::u16string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t k = 0; k < prefix.size(); ++k) {
        if (Lower(text[at + k]) != prefix[k]) return false;
    }
    return true;
}

bool NameIn(std::u16string_view name, std::initializer_list<std::u16string_view> names) {
    for (std::u16string_view candidate : names) {
        if (name.size() == candidate.size() && StartsWithNoCase(name, 0, candidate)) return true;
    }
    return false;
}

// Elements whose content is never touched; all but code also start a line.
bool IsProtectedElement(std::u16string_view name) {
    return NameIn(name, {u"pre", u"code", u"script", u"style", u"textarea"});
}
bool IsBlockElement(std::u16string_view name) {
    return NameIn(name,
                  {u"p",      u"div",        u"br",      u"li",    u"ul",       u"ol",     u"dl",      u"dt",
                   u"dd",     u"h1",         u"h2",      u"h3",    u"h4",       u"h5",     u"h6",      u"table",
                   u"tr",     u"td",         u"th",      u"thead", u"tbody",    u"tfoot",  u"caption", u"blockquote",
                   u"hr",     u"section",    u"article", u"aside", u"header",   u"footer", u"nav",     u"main",
                   u"figure", u"figcaption", u"address", u"form",  u"fieldset", u"legend", u"option",  u"html",
                   u"head",   u"body",       u"title",   u"pre",   u"script",   u"style",  u"textarea"});
}

// What a "<" starts.
struct Markup {
    enum Kind { None, Gap, Block, ProtectedWord, ProtectedBlock } kind = None;
    size_t end = 0;  // one past its last character
};

class Scanner {
public:
    explicit Scanner(std::u16string_view s) : s_(s), n_(s.size()) {}

    // The tag, comment or protected element starting at the "<" at i.
    Markup MarkupAt(size_t i) {
        if (i + 1 >= n_) return {};
        const char16_t next = s_[i + 1];
        if (next == u'!') {
            if (s_.substr(i, 4) == u"<!--") return {Markup::Gap, EndAfter(u"-->", i + 4)};
            if (s_.substr(i, 9) == u"<![CDATA[") return {Markup::Gap, EndAfter(u"]]>", i + 9)};
            const size_t close = NextGreater(i + 2);
            return close == npos ? Markup{} : Markup{Markup::Gap, close + 1};
        }
        if (next == u'?') return {Markup::Gap, EndAfter(u"?>", i + 2)};
        const bool closing = next == u'/';
        const size_t nameStart = i + (closing ? 2 : 1);
        if (nameStart >= n_ || !IsAsciiLetter(s_[nameStart])) return {};
        size_t nameEnd = nameStart;
        while (nameEnd < n_ &&
               (IsAsciiLetter(s_[nameEnd]) || IsDigit(s_[nameEnd]) || s_[nameEnd] == u'-' || s_[nameEnd] == u':')) {
            ++nameEnd;
        }
        const size_t end = TagEnd(nameEnd);
        if (end == npos) return {};
        const std::u16string_view name = s_.substr(nameStart, nameEnd - nameStart);
        if (!closing && IsProtectedElement(name) && s_[end - 2] != u'/') {
            const size_t close = ClosingTagEnd(name, end);
            return {NameIn(name, {u"code"}) ? Markup::ProtectedWord : Markup::ProtectedBlock, close};
        }
        return {IsBlockElement(name) ? Markup::Block : Markup::Gap, end + 0};
    }

    // The entity at the "&" at i: its end and character (kOpaque for one the rules cannot read), or
    // end 0 when there is none.
    std::pair<size_t, char16_t> EntityAt(size_t i) const {
        size_t j = i + 1;
        if (j < n_ && s_[j] == u'#') {
            ++j;
            const bool hex = j < n_ && (s_[j] == u'x' || s_[j] == u'X');
            if (hex) ++j;
            const size_t digitsStart = j;
            uint32_t value = 0;
            while (j < n_ && j - digitsStart < 8) {
                const char16_t c = s_[j];
                uint32_t digit;
                if (IsDigit(c))
                    digit = c - u'0';
                else if (hex && Lower(c) >= u'a' && Lower(c) <= u'f')
                    digit = Lower(c) - u'a' + 10;
                else
                    break;
                value = value * (hex ? 16 : 10) + digit;
                ++j;
            }
            if (j == digitsStart || j >= n_ || s_[j] != u';') return {0, 0};
            const bool plain = value > 0 && value <= 0xFFFF && (value < 0xD800 || value > 0xDFFF) &&
                               (value < kReservedFirst || value > kReservedLast);
            return {j + 1, plain ? static_cast<char16_t>(value) : kOpaque};
        }
        const size_t nameStart = j;
        while (j < n_ && j - nameStart <= 32 && (IsAsciiLetter(s_[j]) || (j > nameStart && IsDigit(s_[j])))) ++j;
        if (j == nameStart || j >= n_ || s_[j] != u';') return {0, 0};
        const char16_t c = NamedEntity(s_.substr(nameStart, j - nameStart));
        return {j + 1, c ? c : kOpaque};
    }

    // The end of the URL starting at i, or 0 when none starts there.
    size_t UrlAt(size_t i) const {
        size_t body;
        if (StartsWithNoCase(s_, i, u"http://"))
            body = i + 7;
        else if (StartsWithNoCase(s_, i, u"https://"))
            body = i + 8;
        else if (StartsWithNoCase(s_, i, u"ftp://"))
            body = i + 6;
        else if (StartsWithNoCase(s_, i, u"www.") && i + 4 < n_ && (IsWordChar(s_[i + 4])))
            body = i + 4;
        else
            return 0;
        if (body >= n_ || !IsWordChar(s_[body]) || s_[body] == kOpaque) return 0;  // a host comes first
        size_t j = body;
        int open = 0;
        while (j < n_) {
            const char16_t c = s_[j];
            if (IsBlank(c) || c == u'<' || c == u'>' || c == u'"' || c == u'«' || c == u'»' || c == u'“' || c == u'”' ||
                c == u'„') {
                break;
            }
            if (c == u'&') {
                const auto [end, decoded] = EntityAt(j);
                if (end != 0 && decoded != u'&') break;
            }
            // a bracket the address did not open ends it
            if (c == u']' || c == u'}' || (c == u')' && open == 0)) break;
            if (c == u'(') ++open;
            if (c == u')') --open;
            ++j;
        }
        // Punctuation after an address belongs to the sentence.
        while (j > body && (IsClosingMark(s_[j - 1]) || s_[j - 1] == u'\'')) --j;
        return j > body ? j : 0;
    }

    // The end of the domain of an e-mail address whose "@" is at i, or 0 when none follows: labels of
    // Latin letters, digits and hyphens joined by dots, the last of two letters or more.
    size_t MailDomainEnd(size_t i) const {
        auto label = [](char16_t c) { return IsAsciiLetter(c) || IsDigit(c) || c == u'-'; };
        size_t j = i + 1, lastDot = npos;
        while (j < n_) {
            if (label(s_[j])) {
                ++j;
            } else if (s_[j] == u'.' && j > i + 1 && s_[j - 1] != u'.' && j + 1 < n_ && label(s_[j + 1])) {
                lastDot = j++;
            } else {
                break;
            }
        }
        while (j > i + 1 && s_[j - 1] == u'-') --j;
        if (lastDot == npos || j < lastDot + 3) return 0;
        for (size_t k = lastDot + 1; k < j; ++k) {
            if (!IsAsciiLetter(s_[k])) return 0;
        }
        return j;
    }

private:
    static constexpr size_t npos = std::u16string_view::npos;

    size_t EndAfter(std::u16string_view terminator, size_t from) const {
        const size_t at = s_.find(terminator, from);
        return at == npos ? n_ : at + terminator.size();
    }

    // The first ">" at or after `from`; the last answer is kept, as the calls move forward.
    size_t NextGreater(size_t from) {
        if (greaterFrom_ != npos && from >= greaterFrom_ && (greater_ == npos || from <= greater_)) return greater_;
        greaterFrom_ = from;
        greater_ = s_.find(u'>', from);
        return greater_;
    }

    // The position after the ">" that ends a tag whose name ends at `from`, or npos when none does.
    // Quoted attribute values may hold ">". Once a tag's quotes run to the end of the text, the tags
    // after it end at their first ">", so no stretch of text is scanned twice.
    size_t TagEnd(size_t from) {
        if (from >= quotesFailedFrom_) {
            const size_t close = NextGreater(from);
            return close == npos ? npos : close + 1;
        }
        for (size_t j = from; j < n_; ++j) {
            const char16_t c = s_[j];
            if (c == u'>') return j + 1;
            if (c == u'"' || c == u'\'') {
                const size_t close = s_.find(c, j + 1);
                if (close == npos) break;
                j = close;
            }
        }
        quotesFailedFrom_ = from;
        const size_t close = NextGreater(from);
        return close == npos ? npos : close + 1;
    }

    // The end of the closing tag of a protected element (any letter case), or the text's end.
    size_t ClosingTagEnd(std::u16string_view name, size_t from) const {
        std::u16string lower(name);
        for (char16_t& c : lower) c = Lower(c);
        for (size_t at = s_.find(u"</", from); at != npos; at = s_.find(u"</", at + 2)) {
            const size_t after = at + 2 + lower.size();
            if (!StartsWithNoCase(s_, at + 2, lower)) continue;
            if (after < n_ && (IsAsciiLetter(s_[after]) || IsDigit(s_[after]))) continue;
            const size_t close = s_.find(u'>', after);
            return close == npos ? n_ : close + 1;
        }
        return n_;
    }

    std::u16string_view s_;
    size_t n_;
    size_t greaterFrom_ = npos, greater_ = npos;
    size_t quotesFailedFrom_ = npos;
};

}  // namespace

char16_t NamedEntity(std::u16string_view name) {
    for (const EntityRow& row : kEntities) {
        if (row.name == name) return row.c;
    }
    return 0;
}

std::u16string_view EntityName(char16_t c) {
    for (std::u16string_view name : kWrittenNames) {
        if (NamedEntity(name) == c) return name;
    }
    return {};
}

class LineBuilder::Impl {
public:
    Impl(std::u16string_view source, bool spaces) : s_(source), scanner_(source), spaces_(spaces) {}

    size_t NextLine(size_t i, Pacer& pacer) {
        const size_t n = s_.size();
        while (i < n) {
            const size_t from = i;
            const size_t lineEnd = LineEndAfter(i);
            i = Run(i, std::min(lineEnd, i + pacer.Slice()));
            pacer.Add(i - from);
            if (i < lineEnd) continue;
            if (size_ > 0 && (text_.chars[size_ - 1] == u'\n' || text_.chars[size_ - 1] == u'\r')) break;
        }
        if (i >= n) EndSpaces(kEdge);
        text_.size = size_;
        return i;
    }

    VisibleText& line() { return text_; }

    void ClearLine() {
        std::fill(text_.flags.begin(), text_.flags.begin() + static_cast<ptrdiff_t>(size_), 0);
        text_.pieces.clear();
        size_ = text_.size = 0;
    }

private:
    // The position after the first line break (CR, LF or CR LF) from i on; the text's end when none.
    size_t LineEndAfter(size_t i) const {
        const char16_t* in = s_.data();
        const size_t n = s_.size();
#if defined(__SSE2__)
        const __m128i cr = _mm_set1_epi16(u'\r'), lf = _mm_set1_epi16(u'\n');
        for (; i + 8 <= n; i += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
            const int found = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, cr), _mm_cmpeq_epi16(block, lf)));
            if (found) {
                i += static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(found))) / 2;
                break;
            }
        }
#endif
        while (i < n && in[i] != u'\r' && in[i] != u'\n') ++i;
        if (i >= n) return n;
        return in[i] == u'\r' && i + 1 < n && in[i + 1] == u'\n' ? i + 2 : i + 1;
    }

    // Room for `more` characters after the visible ones.
    void Reserve(size_t more) {
        if (size_ + more <= text_.chars.size()) return;
        const size_t size = std::max(size_ + more, text_.chars.size() * 2 + 256);
        text_.chars.resize(size);
        text_.flags.resize(size, 0);
    }

    // Builds the visible text from the source characters from `begin` on, up to `end` or a little past.
    size_t Run(size_t begin, size_t end) {
        size_t i = begin;
        while (i < end) {
            // Plain characters are copied with their stop bytes until one may start something. A
            // single space between two plain characters is plain: only runs and spaces before line
            // breaks, tags or entities need a look.
            const size_t from = i;
            if (!(spaceCount_ > 0 && IsSpace(s_[i]))) i = CopyPlain(i, end);
            if (i > from) {
                EndSpaces(s_[from]);
                if (gapPending_) {
                    text_.flags[size_] |= kGapBefore;
                    gapPending_ = false;
                }
                size_ += i - from;
                continue;
            }
            i = Look(i);
        }
        return i;
    }

    void PushChar(char16_t c, uint8_t flags) {
        Reserve(1);
        if (spaces_) {
            if (IsSpace(c))
                AddSpace(c);
            else
                EndSpaces(c);
        }
        text_.chars[size_] = c;
        text_.flags[size_] = flags | (gapPending_ ? kGapBefore : 0);
        gapPending_ = false;
        ++size_;
    }

    void PushPiece(char16_t c, size_t begin, size_t end) {
        text_.pieces.push_back(
            {static_cast<uint32_t>(size_), static_cast<uint32_t>(begin), static_cast<uint32_t>(end), false});
        PushChar(c, kPiece);
    }

    void PushGap(size_t begin, size_t end) {
        text_.pieces.push_back(
            {static_cast<uint32_t>(size_), static_cast<uint32_t>(begin), static_cast<uint32_t>(end), true});
        gapPending_ = true;
    }

    // Copies the plain characters from i on after the visible ones; returns where it stopped. A space
    // is plain when a plain character follows it.
    size_t CopyPlain(size_t i, size_t end) {
        const char16_t* in = s_.data();
        const size_t n = s_.size(), from = i;
        const uint8_t look = spaces_ ? kStopBuild | kStopSpace : kStopBuild;
        size_t stop = end;
        ForEachStop(
            in, i, end, look,
            [&](size_t k) {
                const char16_t next = k + 1 < n ? in[k + 1] : kEdge;
                const bool lone = !(StopsOf(in[k]) & kStopBuild) && next != kEdge &&
                                  !(StopsOf(next) & (kStopSpace | kStopBuild)) && next != u'\r' && next != u'\n' &&
                                  next != u'\t';
                if (lone) return k + 1;
                stop = k;
                return end;
            },
            spaces_ ? kSkipSpaceBeforeLetter : kNoSkip, n);
        Reserve(stop - from);
        std::memcpy(text_.chars.data() + size_, in + from, (stop - from) * sizeof(char16_t));
        return stop;
    }

    // Runs of spaces inside a line become one (a no-break space when the run held one); spaces at a
    // line's end go, and so do the spaces of a line that has nothing else; indentation stays. A run is
    // decided when the character after it comes.
    void AddSpace(char16_t c) {
        if (spaceCount_ == 0) {
            spaceFirst_ = size_;
            spaceBefore_ = Last();
            spaceNbsp_ = false;
        }
        ++spaceCount_;
        spaceNbsp_ = spaceNbsp_ || c == kNbsp;
    }

    void EndSpaces(char16_t after) {
        if (spaceCount_ == 0) return;
        const size_t first = spaceFirst_, count = spaceCount_;
        spaceCount_ = 0;
        if (after == u'\r' || after == u'\n' || after == kEdge) {
            for (size_t k = first; k < first + count; ++k) text_.flags[k] |= kDeleted;
        } else if (count > 1 && !IsLineEdge(spaceBefore_) && spaceBefore_ != u'\t' && after != u'\t') {
            const char16_t kept = spaceNbsp_ ? kNbsp : u' ';
            if (text_.chars[first] != kept) {
                text_.chars[first] = kept;
                text_.flags[first] |= kProduced;
            }
            for (size_t k = first + 1; k < first + count; ++k) text_.flags[k] |= kDeleted;
        }
    }

    // The visible character last put in, kEdge when none.
    char16_t Last() const { return size_ == 0 ? kEdge : text_.chars[size_ - 1]; }

    // Handles the character at i that may start something; returns where to go on.
    size_t Look(size_t i) {
        const char16_t c = s_[i];
        if (IsSpace(c)) {
            PushChar(c, 0);
            return i + 1;
        }
        if (c >= kReservedFirst && c <= kReservedLast) {
            PushPiece(kOpaque, i, i + 1);
            return i + 1;
        }
        if (c == u'<') {
            const Markup markup = scanner_.MarkupAt(i);
            switch (markup.kind) {
                case Markup::None:
                    break;
                case Markup::Gap:
                    PushGap(i, markup.end);
                    return markup.end;
                case Markup::Block:
                case Markup::ProtectedBlock:
                    PushPiece(kBoundary, i, markup.end);
                    return markup.end;
                case Markup::ProtectedWord:
                    PushPiece(kOpaque, i, markup.end);
                    return markup.end;
            }
        } else if (c == u'&') {
            const auto [end, decoded] = scanner_.EntityAt(i);
            if (end != 0) {
                PushPiece(decoded, i, end);
                return end;
            }
        } else if (c == u'@') {
            if (const size_t end = MailAt(i)) return end;
        } else {
            const char16_t last = Last();
            const bool wordStart = !IsWordChar(last) && last != u'.' && last != u'-' && last != u'_' && last != u'/' &&
                                   last != u'@' && last != u':';
            if (wordStart) {
                if (const size_t end = scanner_.UrlAt(i)) {
                    PushPiece(kOpaque, i, end);
                    return end;
                }
            }
        }
        PushChar(c, 0);
        return i + 1;
    }

    // An e-mail address around the "@" at i: its local part is already among the visible characters
    // (plain ones, straight from the source) and becomes part of the protected piece.
    size_t MailAt(size_t i) {
        const size_t end = scanner_.MailDomainEnd(i);
        if (end == 0 || gapPending_) return 0;
        auto local = [](char16_t c) {
            return IsAsciiLetter(c) || IsDigit(c) || c == u'.' || c == u'_' || c == u'%' || c == u'+' || c == u'-';
        };
        size_t k = size_;
        while (k > 0 && local(text_.chars[k - 1]) && (text_.flags[k - 1] & ~kGapBefore) == 0) {
            --k;
            if (text_.flags[k] & kGapBefore) break;
        }
        while (k < size_ && text_.chars[k] == u'.') ++k;
        const size_t length = size_ - k;
        if (length == 0) return 0;
        gapPending_ = (text_.flags[k] & kGapBefore) != 0;
        std::fill(text_.flags.begin() + static_cast<ptrdiff_t>(k), text_.flags.begin() + static_cast<ptrdiff_t>(size_),
                  0);
        size_ = k;
        PushPiece(kOpaque, i - length, end);
        return end;
    }

    std::u16string_view s_;
    Scanner scanner_;
    VisibleText text_;
    size_t size_ = 0;  // the visible characters so far
    bool spaces_;
    bool gapPending_ = false;
    // the run of spaces not yet decided
    size_t spaceFirst_ = 0, spaceCount_ = 0;
    char16_t spaceBefore_ = kEdge;
    bool spaceNbsp_ = false;
};

LineBuilder::LineBuilder(std::u16string_view source, bool spaces) : impl_(std::make_unique<Impl>(source, spaces)) {}
LineBuilder::~LineBuilder() = default;
size_t LineBuilder::NextLine(size_t begin, Pacer& pacer) { return impl_->NextLine(begin, pacer); }
VisibleText& LineBuilder::line() { return impl_->line(); }
void LineBuilder::ClearLine() { impl_->ClearLine(); }

ResultWriter::ResultWriter(std::u16string_view source, bool entities) : source_(source), entities_(entities) {
    out_.reserve(source.size() + source.size() / 16 + 16);
    AdviseHugePages(out_.data(), out_.capacity() * sizeof(char16_t));
}

void ResultWriter::Put(char16_t c) {
    if (entities_) {
        if (const std::u16string_view name = EntityName(c); !name.empty()) {
            out_.push_back(u'&');
            out_.append(name);
            out_.push_back(u';');
            return;
        }
    }
    out_.push_back(c);
}

void ResultWriter::Write(const VisibleText& line, Pacer& pacer) {
    const char16_t* chars = line.chars.data();
    const uint8_t* flags = line.flags.data();
    const std::vector<Piece>& pieces = line.pieces;
    const size_t n = line.size;
    constexpr uint8_t kNotPlain = kDeleted | kProduced | kPiece | kGapBefore | kNbspAfter;
    size_t p = 0, counted = 0;
    for (size_t i = 0; i < n;) {
        if (i - counted >= pacer.Slice()) {
            pacer.Add(i - counted);
            counted = i;
        }
        if (!(flags[i] & kNotPlain)) {
            size_t j = i + 1;
            // eight flag bytes at a time
            constexpr uint64_t kWide = 0x0101010101010101ULL * kNotPlain;
            const size_t stop = std::min(n, counted + pacer.Slice());
            bool marked = false;
            while (!marked && j + 8 <= stop) {
                uint64_t word;
                std::memcpy(&word, flags + j, 8);
                word &= kWide;
                marked = word != 0;
                j += marked ? static_cast<size_t>(__builtin_ctzll(word)) / 8 : 8;  // little-endian: the first
            }
            while (!marked && j < stop && !(flags[j] & kNotPlain)) ++j;
            out_.append(source_.substr(src_, j - i));
            src_ += j - i;
            i = j;
            continue;
        }
        const uint8_t f = flags[i];
        if (f == kProduced && !entities_) {  // a changed character, the most common case
            out_.push_back(chars[i]);
            ++src_;
            ++i;
            continue;
        }
        while (p < pieces.size() && pieces[p].at == i && pieces[p].gap) {
            out_.append(source_.substr(pieces[p].begin, pieces[p].end - pieces[p].begin));
            src_ = pieces[p].end;
            ++p;
        }
        size_t begin = src_, end = src_ + 1;
        if (f & kPiece) {
            begin = pieces[p].begin;
            end = pieces[p].end;
            ++p;
        }
        if ((f & kProduced) && !(f & kDeleted)) {
            Put(chars[i]);
        } else if (!(f & kDeleted)) {
            out_.append(source_.substr(begin, end - begin));
        }
        src_ = end;
        if (f & kNbspAfter) Put(kNbsp);
        ++i;
    }
    for (; p < pieces.size(); ++p) {
        out_.append(source_.substr(pieces[p].begin, pieces[p].end - pieces[p].begin));
        src_ = pieces[p].end;
    }
    pacer.Add(n - counted);
}

}  // namespace vernalith::typography
