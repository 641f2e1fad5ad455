// Entity table, character-reference coding and the two-layer XML text escapes.
#include "vork/xml/internal/entity_codec.h"

#include <cstdint>
#include <cwctype>
#include <unordered_map>

namespace vork::xmlscan {
namespace {

// The name is stored without '&' and ';'. 16 bits suffice for the code, since the largest one
// listed is 9830.
struct Entity
{
    const wchar_t* name;
    std::uint16_t code;
};

// The character entities of HTML 4.01, with "nbsp" standing for the plain space, plus "apos" and "dollar".
constexpr Entity entityTable[] = {
    {L"nbsp", 32}, {L"iexcl", 161}, {L"cent", 162}, {L"pound", 163}, {L"curren", 164}, {L"yen", 165},
    {L"brvbar", 166}, {L"sect", 167}, {L"uml", 168}, {L"copy", 169}, {L"ordf", 170}, {L"laquo", 171},
    {L"not", 172}, {L"shy", 173}, {L"reg", 174}, {L"macr", 175}, {L"deg", 176}, {L"plusmn", 177},
    {L"sup2", 178}, {L"sup3", 179}, {L"acute", 180}, {L"micro", 181}, {L"para", 182}, {L"middot", 183},
    {L"cedil", 184}, {L"sup1", 185}, {L"ordm", 186}, {L"raquo", 187}, {L"frac14", 188}, {L"frac12", 189},
    {L"frac34", 190}, {L"iquest", 191}, {L"Agrave", 192}, {L"Aacute", 193}, {L"Acirc", 194},
    {L"Atilde", 195}, {L"Auml", 196}, {L"Aring", 197}, {L"AElig", 198}, {L"Ccedil", 199}, {L"Egrave", 200},
    {L"Eacute", 201}, {L"Ecirc", 202}, {L"Euml", 203}, {L"Igrave", 204}, {L"Iacute", 205}, {L"Icirc", 206},
    {L"Iuml", 207}, {L"ETH", 208}, {L"Ntilde", 209}, {L"Ograve", 210}, {L"Oacute", 211}, {L"Ocirc", 212},
    {L"Otilde", 213}, {L"Ouml", 214}, {L"times", 215}, {L"Oslash", 216}, {L"Ugrave", 217}, {L"Uacute", 218},
    {L"Ucirc", 219}, {L"Uuml", 220}, {L"Yacute", 221}, {L"THORN", 222}, {L"szlig", 223}, {L"agrave", 224},
    {L"aacute", 225}, {L"acirc", 226}, {L"atilde", 227}, {L"auml", 228}, {L"aring", 229}, {L"aelig", 230},
    {L"ccedil", 231}, {L"egrave", 232}, {L"eacute", 233}, {L"ecirc", 234}, {L"euml", 235}, {L"igrave", 236},
    {L"iacute", 237}, {L"icirc", 238}, {L"iuml", 239}, {L"eth", 240}, {L"ntilde", 241}, {L"ograve", 242},
    {L"oacute", 243}, {L"ocirc", 244}, {L"otilde", 245}, {L"ouml", 246}, {L"divide", 247}, {L"oslash", 248},
    {L"ugrave", 249}, {L"uacute", 250}, {L"ucirc", 251}, {L"uuml", 252}, {L"yacute", 253}, {L"thorn", 254},
    {L"yuml", 255},
    {L"fnof", 402}, {L"Alpha", 913}, {L"Beta", 914}, {L"Gamma", 915}, {L"Delta", 916}, {L"Epsilon", 917},
    {L"Zeta", 918}, {L"Eta", 919}, {L"Theta", 920}, {L"Iota", 921}, {L"Kappa", 922}, {L"Lambda", 923},
    {L"Mu", 924}, {L"Nu", 925}, {L"Xi", 926}, {L"Omicron", 927}, {L"Pi", 928}, {L"Rho", 929},
    {L"Sigma", 931}, {L"Tau", 932}, {L"Upsilon", 933}, {L"Phi", 934}, {L"Chi", 935}, {L"Psi", 936},
    {L"Omega", 937}, {L"alpha", 945}, {L"beta", 946}, {L"gamma", 947}, {L"delta", 948}, {L"epsilon", 949},
    {L"zeta", 950}, {L"eta", 951}, {L"theta", 952}, {L"iota", 953}, {L"kappa", 954}, {L"lambda", 955},
    {L"mu", 956}, {L"nu", 957}, {L"xi", 958}, {L"omicron", 959}, {L"pi", 960}, {L"rho", 961},
    {L"sigmaf", 962}, {L"sigma", 963}, {L"tau", 964}, {L"upsilon", 965}, {L"phi", 966}, {L"chi", 967},
    {L"psi", 968}, {L"omega", 969}, {L"thetasym", 977}, {L"upsih", 978}, {L"piv", 982}, {L"bull", 8226},
    {L"hellip", 8230}, {L"prime", 8242}, {L"Prime", 8243}, {L"oline", 8254}, {L"frasl", 8260},
    {L"weierp", 8472}, {L"image", 8465}, {L"real", 8476}, {L"trade", 8482}, {L"alefsym", 8501},
    {L"larr", 8592}, {L"uarr", 8593}, {L"rarr", 8594}, {L"darr", 8595}, {L"harr", 8596}, {L"crarr", 8629},
    {L"lArr", 8656}, {L"uArr", 8657}, {L"rArr", 8658}, {L"dArr", 8659}, {L"hArr", 8660}, {L"forall", 8704},
    {L"part", 8706}, {L"exist", 8707}, {L"empty", 8709}, {L"nabla", 8711}, {L"isin", 8712}, {L"notin", 8713},
    {L"ni", 8715}, {L"prod", 8719}, {L"sum", 8721}, {L"minus", 8722}, {L"lowast", 8727}, {L"radic", 8730},
    {L"prop", 8733}, {L"infin", 8734}, {L"ang", 8736}, {L"and", 8743}, {L"or", 8744}, {L"cap", 8745},
    {L"cup", 8746}, {L"int", 8747}, {L"there4", 8756}, {L"sim", 8764}, {L"cong", 8773}, {L"asymp", 8776},
    {L"ne", 8800}, {L"equiv", 8801}, {L"le", 8804}, {L"ge", 8805}, {L"sub", 8834}, {L"sup", 8835},
    {L"nsub", 8836}, {L"sube", 8838}, {L"supe", 8839}, {L"oplus", 8853}, {L"otimes", 8855}, {L"perp", 8869},
    {L"sdot", 8901}, {L"lceil", 8968}, {L"rceil", 8969}, {L"lfloor", 8970}, {L"rfloor", 8971},
    {L"lang", 9001}, {L"rang", 9002}, {L"loz", 9674}, {L"spades", 9824}, {L"clubs", 9827},
    {L"hearts", 9829}, {L"diams", 9830},
    {L"quot", 34}, {L"amp", 38}, {L"lt", 60}, {L"gt", 62}, {L"OElig", 338}, {L"oelig", 339},
    {L"Scaron", 352}, {L"scaron", 353}, {L"Yuml", 376}, {L"circ", 710}, {L"tilde", 732}, {L"ensp", 8194},
    {L"emsp", 8195}, {L"thinsp", 8201}, {L"zwnj", 8204}, {L"zwj", 8205}, {L"lrm", 8206}, {L"rlm", 8207},
    {L"ndash", 8211}, {L"mdash", 8212}, {L"lsquo", 8216}, {L"rsquo", 8217}, {L"sbquo", 8218},
    {L"ldquo", 8220}, {L"rdquo", 8221}, {L"bdquo", 8222}, {L"dagger", 8224}, {L"Dagger", 8225},
    {L"permil", 8240}, {L"lsaquo", 8249}, {L"rsaquo", 8250}, {L"euro", 8364},
    {L"apos", 39}, {L"dollar", 36},
};
static_assert(std::size(entityTable) == 254);

// Both directions of the table. The name keys are views of the string literals in entityTable,
// which live as long as the program, so nothing has to own them.
struct Maps
{
    std::unordered_map<std::uint16_t, std::wstring> byCode;
    std::unordered_map<std::wstring_view, std::uint16_t> byName;
};

// Built on first use. The language guards the initialisation of a function-local static and the
// maps are const afterwards, so concurrent callers need no lock.
const Maps& maps()
{
    static const Maps instance = [] {
        Maps m;
        for (const Entity& e : entityTable) {
            // For a repeated code or name try_emplace keeps the first row, so table order would
            // decide which spelling is written.
            m.byCode.try_emplace(e.code, std::wstring(L"&") + e.name + L";");
            m.byName.try_emplace(e.name, e.code);
        }
        return m;
    }();
    return instance;
}

// Decides what encodeEntities replaces. The space, 32, is not included although the table has a
// row for it; escapeText deals with spaces itself after this layer.
bool needsReference(std::uint32_t c)
{
    if (c == '"' || c == '&' || c == '\'' || c == '<' || c == '>')
        return true;
    if (c < 32)
        return c != '\t' && c != '\n' && c != '\r';
    return c > 127;
}

// Writes one unit by name if the table has its code, otherwise in hexadecimal: 233 gives &eacute;
// and 1 gives &#x1;.
void appendReference(std::wstring& out, std::uint32_t unit)
{
    const auto& byCode = maps().byCode;
    // The lookup key is cut to 16 bits, so the range test keeps a larger unit from matching a
    // foreign row: 0x10026 would be cut to 0x26, the ampersand.
    if (auto it = byCode.find(static_cast<std::uint16_t>(unit)); unit <= 0xFFFF && it != byCode.end()) {
        out += it->second;
        return;
    }
    static constexpr wchar_t digits[] = L"0123456789ABCDEF";
    wchar_t buffer[8];
    int n = 0;
    // Digits come out lowest first and are appended in reverse: 0x1F fills the buffer with F, 1
    // and is written as 1F. The do-while gives zero its single digit.
    do {
        buffer[n++] = digits[unit & 0xF];
        unit >>= 4;
    } while (unit != 0);
    out += L"&#x";
    while (n > 0)
        out += buffer[--n];
    out += L';';
}

// Reads an optionally signed integer the way a number stream does: leading white space skipped,
// digits up to the first character that does not fit, failure when there is none or on overflow.
bool parseInteger(std::wstring_view text, int base, std::int32_t& value)
{
    std::size_t i = 0;
    while (i < text.size() && std::iswspace(static_cast<wint_t>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-'))
        negative = text[i++] == L'-';
    std::int64_t magnitude = 0;
    std::size_t digits = 0;
    for (; i < text.size(); ++i, ++digits) {
        const wchar_t c = text[i];
        int d;
        if (c >= L'0' && c <= L'9')
            d = c - L'0';
        else if (base == 16 && c >= L'a' && c <= L'f')
            d = c - L'a' + 10;
        else if (base == 16 && c >= L'A' && c <= L'F')
            d = c - L'A' + 10;
        else
            break;
        if (d >= base)
            break;
        // Testing after every digit keeps the 64-bit product from overflowing, however long the
        // input is. 0x80000000 itself passes, because with a minus sign it is INT32_MIN; without
        // one the range test below rejects it.
        magnitude = magnitude * base + d;
        if (magnitude > 0x80000000LL)
            return false;
    }
    // A bare sign or blank text has no digits and fails, leaving value untouched.
    if (digits == 0)
        return false;
    const std::int64_t v = negative ? -magnitude : magnitude;
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

bool isHighSurrogate(std::uint32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool isLowSurrogate(std::uint32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Joins surrogate pairs into characters and replaces lone surrogates.
void joinSurrogates(std::wstring& text)
{
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<std::uint32_t>(text[i]);
        if (isHighSurrogate(u) && i + 1 < text.size() && isLowSurrogate(static_cast<std::uint32_t>(text[i + 1]))) {
            const auto low = static_cast<std::uint32_t>(text[++i]);
            // Each half carries ten bits: 0xD83D and 0xDE00 give 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The result needs a wchar_t wider than 16 bits.
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            out += static_cast<wchar_t>(0xFFFD);
        } else {
            out += text[i];
        }
    }
    text.swap(out);
}

struct Escape
{
    wchar_t ch;
    std::wstring_view entity;
};

// The fixed entities of the XML layer, in the order the reader tries them.
constexpr Escape xmlEscapes[] = {
    {L'&', L"&amp;"}, {L'\'', L"&apos;"}, {L'"', L"&quot;"}, {L'<', L"&lt;"}, {L'>', L"&gt;"},
    {L' ', L"&nbsp;"}, {L'\r', L"&cr;"}, {L'\n', L"&lf;"}, {L'\t', L"&tab;"},
};

} // namespace

// Copies the stretch between two replaced characters in one append; runStart is the first
// character not yet copied. With a<b, the run a is flushed at index 1, &lt; is appended and
// runStart becomes 2.
std::wstring encodeEntities(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<std::uint32_t>(text[i]);
        if (!needsReference(c))
            continue;
        out.append(text.substr(runStart, i - runStart));
        if (c > 0xFFFF) {
            // For U+1F600 the offset is 0xF600: its upper bits 0x3D give 0xD83D, its lower ten
            // bits 0x200 give 0xDE00. decodeEntities joins the two again.
            appendReference(out, 0xD800 + ((c - 0x10000) >> 10));
            appendReference(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            appendReference(out, c);
        }
        runStart = i + 1;
    }
    out.append(text.substr(runStart));
    return out;
}

// Makes a single pass and does not decode its own output again: &amp;lt; becomes &lt; and stays
// so. unescapeText relies on this, because its second layer starts from that result.
std::wstring decodeEntities(std::wstring_view text)
{
    std::wstring out;
    out.reserve(text.size());
    bool surrogates = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t amp = text.find(L'&', i);
        if (amp == std::wstring_view::npos) {
            out.append(text.substr(i));
            break;
        }
        out.append(text.substr(i, amp - i));
        // Everything up to the next semicolon is taken as the reference. Without a semicolon no
        // later reference can be complete either, so the rest is copied and the loop ends.
        const std::size_t semi = text.find(L';', amp + 1);
        if (semi == std::wstring_view::npos) {
            out.append(text.substr(amp));
            break;
        }
        const std::wstring_view ref = text.substr(amp + 1, semi - amp - 1);
        bool decoded = false;
        std::uint32_t unit = 0;
        if (!ref.empty() && ref[0] == L'#') {
            std::int32_t value = 0;
            // Only a lower-case x selects hexadecimal. The reference #x without digits is too
            // short for that, goes to the decimal parser and fails there.
            const bool hex = ref.size() > 2 && ref[1] == L'x';
            if ((hex ? parseInteger(ref.substr(2), 16, value) : parseInteger(ref.substr(1), 10, value))
                && value >= 0 && value <= 0x10FFFF) {
                unit = static_cast<std::uint32_t>(value);
                decoded = true;
            }
        } else if (auto it = maps().byName.find(ref); it != maps().byName.end()) {
            unit = it->second;
            decoded = true;
        }
        if (decoded) {
            // The two halves of a pair arrive in separate rounds of the loop, so they are stored
            // as they come and joined at the end.
            surrogates = surrogates || isHighSurrogate(unit) || isLowSurrogate(unit);
            out += static_cast<wchar_t>(unit);
        } else {
            out.append(text.substr(amp, semi - amp + 1));
        }
        i = semi + 1;
    }
    if (surrogates)
        joinSurrogates(out);
    return out;
}

// Applies two layers, then protects spaces. A '<' becomes &lt; in the first layer and &amp;lt; in
// the second, since encodeEntities escapes the new ampersand. unescapeText undoes the layers in
// reverse order.
std::wstring escapeText(std::wstring_view text, bool attribute, bool escapeQuotesInText)
{
    // The front() call further down needs a non-empty string.
    if (text.empty())
        return {};
    const bool quotes = attribute || escapeQuotesInText;
    std::wstring stage;
    stage.reserve(text.size() + text.size() / 4);
    for (wchar_t c : text) {
        switch (c) {
        case L'&': stage += L"&amp;"; break;
        case L'<': stage += L"&lt;"; break;
        case L'>': stage += L"&gt;"; break;
        // A quote left alone here is still replaced by encodeEntities, so the flag only decides
        // between one layer of escaping and two.
        case L'\'': stage += quotes ? L"&apos;" : L"'"; break;
        case L'"': stage += quotes ? L"&quot;" : L"\""; break;
        case L'\r': stage += L"&cr;"; break;
        case L'\n': stage += L"&lf;"; break;
        case L'\t': stage += L"&tab;"; break;
        default: stage += c; break;
        }
    }
    const std::wstring encoded = encodeEntities(stage);

    std::wstring out;
    out.reserve(encoded.size() + 8);
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        // The reader collapses adjacent spaces, so the second of each pair is written as an
        // entity: three spaces become a space, &nbsp; and a space. This has to follow
        // encodeEntities, which would escape the ampersand of &nbsp; again.
        if (encoded[i] == L' ' && i + 1 < encoded.size() && encoded[i + 1] == L' ') {
            out += L" &nbsp;";
            ++i;
        } else {
            out += encoded[i];
        }
    }
    // A text of one space becomes &nbsp;, which the scanner counts as content; a bare space
    // between two tags would be dropped there.
    if (out.front() == L' ')
        out.replace(0, 1, L"&nbsp;");
    if (out.size() >= 2 && out.back() == L' ')
        out.replace(out.size() - 1, 1, L"&nbsp;");
    return out;
}

// White space is normalised before any decoding. Spaces and line breaks that come from entities
// appear only later and so keep their number.
std::wstring unescapeText(std::wstring_view text)
{
    std::wstring spaced;
    spaced.reserve(text.size());
    for (wchar_t c : text) {
        if (c == L'\r' || c == L'\n' || c == L'\t')
            c = L' ';
        // Comparing with the last character kept reduces a mixed run, such as a line break and two
        // blanks, to one space. A single space at either end stays.
        if (c == L' ' && !spaced.empty() && spaced.back() == L' ')
            continue;
        spaced += c;
    }
    // After this layer &amp;lt; is &lt; and is finished by the loop below. A singly escaped &lt;
    // is already '<' here, so both spellings give the same character.
    const std::wstring decoded = decodeEntities(spaced);

    std::wstring out;
    out.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size(); ++i) {
        if (decoded[i] == L'&') {
            const std::wstring_view rest = std::wstring_view(decoded).substr(i);
            bool matched = false;
            for (const Escape& e : xmlEscapes) {
                if (rest.starts_with(e.entity)) {
                    out += e.ch;
                    // The loop adds the last step itself. The decoded character is not read again,
                    // so &amp;lt; at this stage ends as the text &lt;.
                    i += e.entity.size() - 1;
                    matched = true;
                    break;
                }
            }
            if (matched)
                continue;
        }
        out += decoded[i];
    }
    return out;
}

} // namespace vork::xmlscan
