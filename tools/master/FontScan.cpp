// Finding the fonts, gathering them into families and placing the families
// into the groups of the CD.
#include "Master.h"

#include "ToolTexts.h"

#include "core/Globals.h"
#include "core/Texts.h"
#include "files/zkTTF.h"
#include "fonts/FontList.h"

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>

namespace master {

const std::array<const char*, SlotCount> SlotNames = {"Regular", "Italic", "Bold", "Bold Italic"};

const std::vector<Script>& Scripts()
{
    static const std::vector<Script> scripts = {
        {"latin", "Lateinisch", "Latin", U'A', U'Z', "Aa"},
        {"greek", "Griechisch", "Greek", 0x0391, 0x03A9, "Ελληνικά"},
        {"cyrillic", "Kyrillisch", "Cyrillic", 0x0410, 0x042F, "Кириллица"},
        {"armenian", "Armenisch", "Armenian", 0x0531, 0x0556, "Հայերեն"},
        {"hebrew", "Hebräisch", "Hebrew", 0x05D0, 0x05EA, "עברית שלום"},
        {"arabic", "Arabisch", "Arabic", 0x0627, 0x064A, "العربية مرحبا"},
        {"devanagari", "Devanagari", "Devanagari", 0x0915, 0x0939, "हिन्दी नमस्ते"},
        {"bengali", "Bengalisch", "Bengali", 0x0995, 0x09B9, "বাংলা নমস্কার"},
        {"gurmukhi", "Gurmukhi", "Gurmukhi", 0x0A15, 0x0A39, "ਪੰਜਾਬੀ"},
        {"gujarati", "Gujarati", "Gujarati", 0x0A95, 0x0AB9, "ગુજરાતી"},
        {"tamil", "Tamilisch", "Tamil", 0x0B95, 0x0BB9, "தமிழ் வணக்கம்"},
        {"telugu", "Telugu", "Telugu", 0x0C15, 0x0C39, "తెలుగు"},
        {"kannada", "Kannada", "Kannada", 0x0C95, 0x0CB9, "ಕನ್ನಡ"},
        {"malayalam", "Malayalam", "Malayalam", 0x0D15, 0x0D39, "മലയാളം"},
        {"sinhala", "Singhalesisch", "Sinhala", 0x0D9A, 0x0DC6, "සිංහල"},
        {"thai", "Thailändisch", "Thai", 0x0E01, 0x0E2E, "ภาษาไทย สวัสดี"},
        {"lao", "Laotisch", "Lao", 0x0E81, 0x0EAE, "ພາສາລາວ ສະບາຍດີ"},
        {"tibetan", "Tibetisch", "Tibetan", 0x0F40, 0x0F69, "བོད་ཡིག"},
        {"myanmar", "Birmanisch", "Myanmar", 0x1000, 0x1021, "မြန်မာဘာသာ"},
        {"georgian", "Georgisch", "Georgian", 0x10D0, 0x10F0, "ქართული"},
        {"ethiopic", "Äthiopisch", "Ethiopic", 0x1200, 0x1357, "አማርኛ ሰላም"},
        {"khmer", "Khmer", "Khmer", 0x1780, 0x17A2, "ភាសាខ្មែរ"},
        {"oriya", "Oriya", "Odia", 0x0B15, 0x0B39, "ଓଡ଼ିଆ"},
        {"syriac", "Syrisch", "Syriac", 0x0710, 0x072C, "ܠܫܢܐ ܣܘܪܝܝܐ"},
        {"nko", "N’Ko", "N’Ko", 0x07CA, 0x07EA, "ߒߞߏ"},
        {"cherokee", "Cherokee", "Cherokee", 0x13A0, 0x13F4, "ᏣᎳᎩ"},
        {"syllabics", "Kanadische Silbenschrift", "Canadian syllabics", 0x1401, 0x1676, "ᐃᓄᒃᑎᑐᑦ"},
        {"tifinagh", "Tifinagh", "Tifinagh", 0x2D30, 0x2D67, "ⵜⴰⵎⴰⵣⵉⵖⵜ"},
        {"javanese", "Javanisch", "Javanese", 0xA984, 0xA9B2, "ꦧꦱꦗꦮ"},
    };
    return scripts;
}

int Family::StyleCount() const
{
    return static_cast<int>(std::count_if(faces.begin(), faces.end(),
                                          [](const auto& f) { return f.has_value(); }));
}

namespace {

// The font window's group and set of a group on the CD.
FontGroup CdGroup(Group group)
{
    switch (group) {
    case Group::Serials: return FontGroup::Serials;
    case Group::Printworks: return FontGroup::Printworks;
    default: return FontGroup::Main;
    }
}

} // namespace

std::string FontFolder(Group group) { return ::FontFolder(CdGroup(group), group == Group::Bonus); }
std::string FontExtension(Group group) { return ::FontExtension(group == Group::Bonus); }
std::string ListFile(Group group) { return FontListFile(CdGroup(group), group == Group::Bonus); }
std::string PictureFolder(Group group)
{
    return SamplePictureFolder(CdGroup(group), group == Group::Bonus);
}
std::string SamplePicture(Group group, const std::string& regularFile)
{
    return SamplePictureFile(CdGroup(group), group == Group::Bonus, regularFile);
}

std::string LinkPath(const std::string& path)
{
    std::string link = path;
    std::replace(link.begin(), link.end(), PathDelim, '/');
    return link;
}

std::string GroupTitle(Group group)
{
    switch (group) {
    case Group::Main: return "Hauptgruppe";
    case Group::Serials: return "Serials";
    case Group::Printworks: return "Printworks";
    case Group::Bonus: return "Bonus-Schriften";
    case Group::Unlisted: break;
    }
    return {};
}

std::vector<const CdFamily*> Plan::InGroup(Group group) const
{
    std::vector<const CdFamily*> out;
    for (const CdFamily& e : entries)
        if (e.group == group)
            out.push_back(&e);
    return out;
}

std::vector<const CdFamily*> Plan::Shipped() const
{
    std::vector<const CdFamily*> out;
    for (Group g : {Group::Main, Group::Serials, Group::Printworks, Group::Bonus})
        for (const CdFamily* e : InGroup(g))
            if (e->shipped)
                out.push_back(e);
    return out;
}

// --- finding files ---------------------------------------------------------------

namespace {

bool HasTtfExtension(const fs::path& p)
{
    std::string ext = p.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf";
}

} // namespace

std::vector<std::string> FindFontFiles(const std::vector<std::string>& folders)
{
    std::set<std::string> seen; // canonical paths
    std::vector<std::string> files;
    for (const std::string& folder : folders) {
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            throw Failure("font folder " + folder + " does not exist or is no folder");
        std::vector<std::string> found;
        fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink |
                                                        fs::directory_options::skip_permission_denied,
                                            ec);
        if (ec)
            throw Failure("font folder " + folder + " cannot be read: " + ec.message());
        for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (ec)
                break;
            if (!HasTtfExtension(it->path()) || !it->is_regular_file(ec))
                continue;
            found.push_back(it->path().string());
        }
        std::sort(found.begin(), found.end());
        for (const std::string& f : found) {
            std::string canonical = fs::weakly_canonical(f, ec).string();
            if (seen.insert(ec ? f : canonical).second)
                files.push_back(f);
        }
    }
    return files;
}

// --- reading faces -----------------------------------------------------------------

namespace {

struct FaceInfo {
    FontFace face;
    int script = -1;          // -1: no known script
};

// Whether the charset holds every non-blank character of a UTF-8 text.
bool HasAll(FcCharSet* charset, const std::string& utf8)
{
    const auto* p = reinterpret_cast<const FcChar8*>(utf8.c_str());
    int left = static_cast<int>(utf8.size());
    while (left > 0) {
        FcChar32 c;
        const int n = FcUtf8ToUcs4(p, &c, left);
        if (n <= 0)
            return false;
        if (c != ' ' && !FcCharSetHasChar(charset, c))
            return false;
        p += n;
        left -= n;
    }
    return true;
}

int DetectScript(FcCharSet* charset)
{
    if (!charset)
        return -1;
    bool latin = true;
    for (char32_t c = U'A'; c <= U'Z'; ++c)
        latin = latin && FcCharSetHasChar(charset, c) && FcCharSetHasChar(charset, c + 32);
    if (latin)
        return 0;
    const auto& scripts = Scripts();
    for (std::size_t i = 1; i < scripts.size(); ++i)
        if (HasAll(charset, scripts[i].sample))
            return static_cast<int>(i);
    return -1;
}

std::optional<FaceInfo> QueryFace(const std::string& path)
{
    int count = 0;
    FcPattern* pattern =
        FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(path.c_str()), 0, nullptr, &count);
    if (!pattern)
        return std::nullopt;
    FaceInfo info;
    info.face.path = path;

    // Family names: the first is the typographic family, which gathers all
    // weights; the slots are then chosen by weight and slant.
    std::vector<std::string> families, familyLangs;
    FcChar8* s = nullptr;
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &s) == FcResultMatch; ++i)
        families.emplace_back(reinterpret_cast<const char*>(s));
    for (int i = 0; FcPatternGetString(pattern, FC_FAMILYLANG, i, &s) == FcResultMatch; ++i)
        familyLangs.emplace_back(reinterpret_cast<const char*>(s));
    if (families.empty()) {
        FcPatternDestroy(pattern);
        return std::nullopt;
    }
    info.face.family = families.front();
    for (std::size_t i = 0; i < families.size() && i < familyLangs.size(); ++i)
        if (familyLangs[i] == "en") {
            info.face.family = families[i];
            break;
        }
    if (FcPatternGetString(pattern, FC_STYLE, 0, &s) == FcResultMatch)
        info.face.style = reinterpret_cast<const char*>(s);
    int value = 0;
    if (FcPatternGetInteger(pattern, FC_WEIGHT, 0, &value) == FcResultMatch)
        info.face.weight = value;
    if (FcPatternGetInteger(pattern, FC_SLANT, 0, &value) == FcResultMatch)
        info.face.slant = value;
    double width = 100;
    if (FcPatternGetDouble(pattern, FC_WIDTH, 0, &width) == FcResultMatch)
        info.face.width = static_cast<int>(std::lround(width));
    else if (FcPatternGetInteger(pattern, FC_WIDTH, 0, &value) == FcResultMatch)
        info.face.width = value;
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &charset) == FcResultMatch)
        info.script = DetectScript(charset);
    FcPatternDestroy(pattern);
    return info;
}

// Puts a family's faces into the four slots: the roman face nearest to the
// regular weight is the regular style; bold is a clearly heavier roman face;
// italics follow the weights of their roman twins.
std::array<std::optional<FontFace>, SlotCount> AssignSlots(std::vector<FontFace> faces)
{
    std::array<std::optional<FontFace>, SlotCount> slots;
    auto pick = [&](bool italic, int target, int minWeight, int maxWeight) -> std::optional<FontFace> {
        const FontFace* best = nullptr;
        for (const FontFace& f : faces) {
            if ((f.slant != 0) != italic || f.weight < minWeight || f.weight > maxWeight)
                continue;
            if (!best || std::abs(f.weight - target) < std::abs(best->weight - target))
                best = &f; // faces are sorted by path: the first of equals wins
        }
        return best ? std::optional<FontFace>(*best) : std::nullopt;
    };
    slots[Regular] = pick(false, FC_WEIGHT_REGULAR, 0, 1000);
    if (!slots[Regular]) {
        // A family of italics only (script faces): its regular style is the
        // italic nearest to the regular weight.
        slots[Regular] = pick(true, FC_WEIGHT_REGULAR, 0, 1000);
        return slots;
    }
    const int regular = slots[Regular]->weight;
    slots[Italic] = pick(true, regular, regular - 20, regular + 20);
    slots[Bold] = pick(false, FC_WEIGHT_BOLD, regular + 50, 1000);
    if (slots[Bold])
        slots[BoldItalic] = pick(true, slots[Bold]->weight, slots[Bold]->weight - 20,
                                 slots[Bold]->weight + 20);
    return slots;
}

} // namespace

std::vector<Family> CollectFamilies(const std::vector<std::string>& files, const Log& log)
{
    if (!FcInit())
        throw Failure("fontconfig cannot be initialised");

    std::map<std::string, std::vector<FontFace>> byFamily;
    std::map<std::string, int> scriptOf;
    for (const std::string& path : files) {
        std::string fullName;
        try {
            fullName = GetFontFullName(path);
        } catch (const std::exception& e) {
            log(FormatText(GermanOrEnglish("übergangen: %1: ", "skip %1: "), {path}) + FontRefusalText(e));
            continue;
        }
        if (fullName.empty()) {
            log(FormatText(GermanOrEnglish("übergangen: %1: Die Schrift hat keinen vollständigen Namen.",
                                "skip %1: the font has no full name"),
                {path}));
            continue;
        }
        std::optional<FaceInfo> info = QueryFace(path);
        if (!info) {
            log(FormatText(GermanOrEnglish("übergangen: %1: fontconfig kann sie nicht lesen.",
                                "skip %1: fontconfig cannot read it"),
                {path}));
            continue;
        }
        if (info->face.width != 100)
            continue; // condensed and expanded cuts stay out of the four styles
        info->face.fullName = fullName;
        const std::string family = info->face.family;
        byFamily[family].push_back(info->face);
        auto [it, inserted] = scriptOf.emplace(family, info->script);
        if (!inserted && it->second < 0)
            it->second = info->script;
    }

    std::vector<Family> families;
    std::string noScript;
    std::size_t noScriptCount = 0;
    for (auto& [name, faces] : byFamily) {
        const int script = scriptOf[name];
        bool encodable = false;
        Utf8ToCp1252(name, '?', &encodable);
        if (!encodable) {
            log(FormatText(GermanOrEnglish("Familie übergangen: %1: Ihr Name hat Zeichen außerhalb von Windows-1252.",
                                "skip family %1: its name has characters outside Windows-1252"),
                {name}));
            continue;
        }
        if (script < 0) {
            noScript += (noScript.empty() ? "" : ", ") + name;
            ++noScriptCount;
            continue;
        }
        Family family;
        family.name = name;
        family.script = script;
        family.faces = AssignSlots(faces);
        if (!family.faces[Regular]) {
            log(FormatText(GermanOrEnglish("Familie übergangen: %1: kein normaler Schnitt.",
                                "skip family %1: no regular style"),
                {name}));
            continue;
        }
        families.push_back(std::move(family));
    }
    if (noScriptCount)
        log(FormatText(GermanOrEnglish("%1 Familien in Schriftsystemen ausgelassen, die die Mustertexte "
                                       "nicht abdecken: %2",
                                       "left out %1 families of scripts the sample texts do not cover: %2"),
                       {std::to_string(noScriptCount), noScript}));
    return families;
}

// --- placing families -------------------------------------------------------------

namespace {

struct Quota {
    Group group;
    bool marked;
    std::size_t want;
    std::size_t count = 0;
};

// How many families each part of the CD gets: one each in turn while there
// are few families, then the quotas in order (the bonus set last).
void FillQuotas(std::vector<Quota>& quotas, std::size_t available)
{
    for (Quota& q : quotas)
        if (available > 0 && q.want > 0) {
            q.count = 1;
            --available;
        }
    for (Quota& q : quotas) {
        const std::size_t more = std::min(available, q.want - q.count);
        q.count += more;
        available -= more;
    }
}

// What makes families alike: the script for fonts of other scripts, else
// the first word of the name ("Noto", "DejaVu").
std::string Kind(const Family& f)
{
    if (!f.Latin())
        return Scripts()[f.script].id;
    const std::size_t space = f.name.find(' ');
    return space == std::string::npos ? f.name : f.name.substr(0, space);
}

// Families in an order that spreads alike families apart: first one of each
// kind, then the second of each, and so on.
std::vector<const Family*> Interleaved(std::vector<const Family*> families)
{
    std::map<std::string, int> seen;
    std::vector<std::pair<int, const Family*>> ranked;
    for (const Family* f : families) // already sorted by name
        ranked.emplace_back(seen[Kind(*f)]++, f);
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<const Family*> out;
    for (const auto& r : ranked)
        out.push_back(r.second);
    return out;
}

std::string UpperAlnum(const std::string& word)
{
    std::string out;
    for (unsigned char c : word)
        if (std::isalnum(c) && c < 128)
            out += static_cast<char>(std::toupper(c));
    return out;
}

// A stem of at most 6 characters from the family name: the letters are shared
// out over its words, the first words getting more.
std::string StemOf(const std::string& name)
{
    std::vector<std::string> words;
    std::string word;
    for (char c : name + " ") {
        if (std::isalnum(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 128) {
            word += c;
        } else if (!word.empty()) {
            words.push_back(UpperAlnum(word));
            word.clear();
        }
    }
    if (words.empty())
        return "FONT";
    if (words.size() > 6)
        words.resize(6);
    std::string stem;
    std::size_t left = 6;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t wordsLeft = words.size() - i;
        std::size_t share = (left + wordsLeft - 1) / wordsLeft;
        share = std::min(share, words[i].size());
        stem += words[i].substr(0, share);
        left -= share;
    }
    return stem;
}

std::array<std::string, SlotCount> FileNames(const std::string& stem)
{
    return {stem, stem + "I", stem + "BD", stem + "BI"};
}

// A stem whose four file names are all unused; the end of the stem gives way
// to a number on a clash.
std::string UniqueStem(const std::string& base, std::set<std::string>& used)
{
    auto free = [&](const std::string& stem) {
        for (const std::string& n : FileNames(stem))
            if (used.count(n) || n == "FONTS")
                return false;
        return true;
    };
    std::string stem = base;
    for (int n = 2; !free(stem); ++n) {
        const std::string digits = std::to_string(n);
        stem = base.substr(0, std::min(base.size(), 6 - digits.size())) + digits;
    }
    for (const std::string& n : FileNames(stem))
        used.insert(n);
    return stem;
}

std::string Fit(const std::string& utf8, std::size_t bytes)
{
    // Cuts by characters so that the CP1252 form fits; names are CP1252-safe.
    std::string out;
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t len = 1;
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0xF0) len = 4;
        else if (c >= 0xE0) len = 3;
        else if (c >= 0xC0) len = 2;
        if (count + 1 > bytes)
            break;
        out += utf8.substr(i, len);
        ++count;
        i += len;
    }
    return out;
}

std::string DisplayName(const Family& f)
{
    if (f.Latin())
        return Fit(f.name, FontNameCapacity);
    const std::string withScript = f.name + " (" + Scripts()[f.script].german + ")";
    if (Utf8ToCp1252(withScript).size() <= FontNameCapacity)
        return withScript;
    return Fit(f.name, FontNameCapacity);
}

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

const Family* FindByName(const std::vector<Family>& families, std::initializer_list<const char*> names,
                         bool needBold)
{
    for (const char* name : names)
        for (const Family& f : families)
            if (f.name == name && f.Latin() && (!needBold || f.faces[Bold]))
                return &f;
    return nullptr;
}

} // namespace

Plan MakePlan(std::vector<Family> families)
{
    Plan plan;
    plan.families = std::move(families);
    std::sort(plan.families.begin(), plan.families.end(),
              [](const Family& a, const Family& b) { return a.name < b.name; });

    std::vector<const Family*> fourStyle, fewer, other;
    for (const Family& f : plan.families) {
        if (!f.Latin())
            other.push_back(&f);
        else if (f.StyleCount() == SlotCount)
            fourStyle.push_back(&f);
        else
            fewer.push_back(&f);
    }
    fourStyle = Interleaved(fourStyle);
    fewer = Interleaved(fewer);
    other = Interleaved(other);

    // Main: 46 listed and 4 unlisted entries; Serials and Printworks 15 each;
    // up to 50 bonus fonts.
    std::vector<Quota> quotas = {
        {Group::Main, true, 46}, {Group::Unlisted, false, 4}, {Group::Serials, true, 15},
        {Group::Printworks, true, 15}, {Group::Bonus, true, 50},
    };
    FillQuotas(quotas, plan.families.size());

    std::set<const Family*> taken;
    auto takeFrom = [&](std::initializer_list<const std::vector<const Family*>*> lists, std::size_t n) {
        std::vector<const Family*> out;
        for (const auto* list : lists)
            for (const Family* f : *list)
                if (out.size() < n && !taken.count(f)) {
                    out.push_back(f);
                    taken.insert(f);
                }
        return out;
    };

    std::map<Group, std::vector<const Family*>> chosen;
    for (const Quota& q : quotas) {
        std::vector<const Family*>& list = chosen[q.group];
        switch (q.group) {
        case Group::Main: {
            // A few fonts of other scripts among the main group as well.
            // Scripts whose German name is not plain ASCII first, so that the
            // list shows how the code page carries such names.
            std::vector<const Family*> accented = other;
            std::stable_partition(accented.begin(), accented.end(), [](const Family* f) {
                const std::string name = Scripts()[f->script].german;
                return std::any_of(name.begin(), name.end(), [](char c) { return c & 0x80; });
            });
            const std::size_t scripts = std::min<std::size_t>(other.size(), (q.count + 24) / 25);
            list = takeFrom({&accented}, q.count >= 5 ? scripts : 0);
            auto rest = takeFrom({&fourStyle, &fewer, &other}, q.count - list.size());
            list.insert(list.end(), rest.begin(), rest.end());
            break;
        }
        case Group::Serials: list = takeFrom({&fewer, &fourStyle, &other}, q.count); break;
        case Group::Printworks: list = takeFrom({&other, &fewer, &fourStyle}, q.count); break;
        case Group::Bonus: list = takeFrom({&fewer, &fourStyle, &other}, q.count); break;
        case Group::Unlisted: list = takeFrom({&fewer, &other, &fourStyle}, q.count); break;
        }
    }

    // Stems in name order, so that a family keeps its file names whatever its group.
    std::set<std::string> used;
    std::map<const Family*, std::string> stems;
    for (const Family& f : plan.families)
        if (taken.count(&f))
            stems[&f] = UniqueStem(StemOf(f.name), used);

    auto addGroup = [&](Group group, const std::vector<const Family*>& list, bool unlisted) {
        std::vector<CdFamily> entries;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Family* f = list[i];
            CdFamily e;
            e.family = f;
            e.group = unlisted ? Group::Main : group;
            e.stem = stems[f];
            const auto names = FileNames(e.stem);
            for (int s = 0; s < SlotCount; ++s)
                if (f->faces[s])
                    e.files[s] = names[s];
            e.display = DisplayName(*f);
            // In the bonus set every other key goes without the marker: the
            // font window lists them all the same.
            e.marked = unlisted ? false : group != Group::Bonus || i % 2 == 0;
            e.shipped = !unlisted;
            e.key = Fit((e.marked ? "!" : "") + f->name, FontNameCapacity);
            entries.push_back(std::move(e));
        }
        return entries;
    };

    for (Group g : {Group::Main, Group::Serials, Group::Printworks, Group::Bonus}) {
        std::vector<CdFamily> entries = addGroup(g, chosen[g], false);
        if (g == Group::Main) {
            auto unlisted = addGroup(Group::Main, chosen[Group::Unlisted], true);
            entries.insert(entries.end(), unlisted.begin(), unlisted.end());
        }
        // Lists are in alphabetical order of the display names.
        std::stable_sort(entries.begin(), entries.end(), [](const CdFamily& a, const CdFamily& b) {
            const std::string la = Lower(a.display), lb = Lower(b.display);
            return la != lb ? la < lb : a.display < b.display;
        });
        plan.entries.insert(plan.entries.end(), entries.begin(), entries.end());
    }

    // Fonts of the title pictures: well-known families when present, else the
    // first shipped Latin families.
    const Family* serif = FindByName(plan.families,
                                     {"Gentium Plus", "Gentium Book Plus", "Charis SIL", "DejaVu Serif",
                                      "Liberation Serif", "Noto Serif", "FreeSerif"},
                                     true);
    const Family* sans = FindByName(plan.families,
                                    {"Open Sans", "DejaVu Sans", "Liberation Sans", "Noto Sans",
                                     "Carlito", "FreeSans"},
                                    true);
    const Family* anyLatin = nullptr;
    for (const Family& f : plan.families)
        if (f.Latin() && f.faces[Bold] && !anyLatin)
            anyLatin = &f;
    for (const Family& f : plan.families)
        if (f.Latin() && !anyLatin)
            anyLatin = &f;
    if (!serif)
        serif = anyLatin;
    if (!sans)
        sans = anyLatin;
    if (serif) {
        plan.titleSerif = serif->faces[Regular]->path;
        plan.titleSerifBold = (serif->faces[Bold] ? serif->faces[Bold] : serif->faces[Regular])->path;
    }
    if (sans) {
        plan.titleSans = sans->faces[Regular]->path;
        plan.titleSansBold = (sans->faces[Bold] ? sans->faces[Bold] : sans->faces[Regular])->path;
    }
    return plan;
}

} // namespace master
