#include "platform/linux/LinuxFonts.h"

#include "platform/Zkprgman.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

std::string XdgFontsFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::string(data) + "/fonts";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/fonts";
    return {};
}

namespace {

// The names of every scalable font a configuration lists, with each one's
// file, read in one listing.
struct FontconfigListing {
    FcConfig* config = nullptr; // referenced while the listing is kept
    std::unordered_map<std::string, std::string> files; // full name -> file

    explicit FontconfigListing(FcConfig* c) : config(FcConfigReference(c))
    {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FULLNAME, nullptr);
        if (FcFontSet* fonts = FcFontList(config, pattern, objects)) {
            for (int i = 0; i < fonts->nfont; ++i) {
                FcChar8* file = nullptr;
                if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                    continue;
                FcChar8* value = nullptr;
                // Every full name of the font (one per language it names itself in);
                // the first font listed under a name keeps it.
                for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FULLNAME, n, &value) ==
                                FcResultMatch;
                     ++n)
                    files.emplace(reinterpret_cast<const char*>(value),
                                  reinterpret_cast<const char*>(file));
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
    }
    ~FontconfigListing() { FcConfigDestroy(config); }
    FontconfigListing(const FontconfigListing&) = delete;
    FontconfigListing& operator=(const FontconfigListing&) = delete;
};

// The listing of the process's configuration, shared by every key until the
// configuration is replaced: a configuration's fonts do not change.
std::shared_ptr<const FontconfigListing> g_listing;
std::size_t g_listingsMade = 0;

std::shared_ptr<const FontconfigListing> ListingOf(FcConfig* config)
{
    if (!g_listing || g_listing->config != config) {
        g_listing = std::make_shared<const FontconfigListing>(config);
        ++g_listingsMade;
    }
    return g_listing;
}

// The file of the first scalable font of Config whose full name is exactly
// Name, asking fontconfig for that name alone; false when there is none.
bool AskForFullName(FcConfig* config, const std::string& name, std::string* data)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcPatternAddString(pattern, FC_FULLNAME, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FULLNAME, nullptr);
    bool found = false;
    if (FcFontSet* fonts = FcFontList(config, pattern, objects)) {
        // fontconfig compares names loosely (case, blanks): the exact one is
        // looked for among what it found, in the order a listing has them.
        for (int i = 0; i < fonts->nfont && !found; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcChar8* value = nullptr;
            for (int n = 0; !found && FcPatternGetString(fonts->fonts[i], FC_FULLNAME, n, &value) ==
                                          FcResultMatch;
                 ++n) {
                if (name == reinterpret_cast<const char*>(value)) {
                    found = true;
                    if (data)
                        *data = reinterpret_cast<const char*>(file);
                }
            }
        }
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

class FontconfigFontsKey : public RegistryKey {
public:
    explicit FontconfigFontsKey(FcConfig* config) : config_(config) {}
    ~FontconfigFontsKey() override { FcConfigDestroy(config_); }

    bool QueryValue(const std::string& name, std::string* data) override
    {
        const std::string suffix = TrueTypeSuffix;
        if (name.size() <= suffix.size() ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            return false;
        const std::string fullName = name.substr(0, name.size() - suffix.size());
        // A question or two (is Tahoma there?) are asked of fontconfig by the
        // name; a key asked more than that (the check after an installation)
        // takes the listing, made once and shared. A listing made already
        // answers every key of its configuration.
        if (!listing_ && g_listing && g_listing->config == config_)
            listing_ = g_listing;
        if (!listing_ && ++directQuestions_ > DirectQuestions)
            listing_ = ListingOf(config_);
        if (!listing_)
            return AskForFullName(config_, fullName, data);
        // Exact names: fontconfig itself compares them loosely.
        const auto it = listing_->files.find(fullName);
        if (it == listing_->files.end())
            return false;
        if (data)
            *data = it->second;
        return true;
    }

    // fontconfig learns of fonts from the fonts folder itself; there are no
    // values to write or delete.
    bool SetValue(const std::string&, const std::string&) override { return false; }
    bool DeleteValue(const std::string&) override { return false; }

private:
    static constexpr int DirectQuestions = 2; // IsFontInRegistry asks at most two
    FcConfig* config_;
    int directQuestions_ = 0;
    std::shared_ptr<const FontconfigListing> listing_;
};

} // namespace

std::unique_ptr<RegistryKey> OpenFontconfigFontsKey()
{
    // The process's configuration, with a reference of the key's own.
    FcConfig* config = FcConfigReference(nullptr);
    if (!config)
        return nullptr;
    return std::make_unique<FontconfigFontsKey>(config);
}

std::size_t FontconfigListingsMade() { return g_listingsMade; }

bool ReloadFontconfig()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return false;
    const bool ok = FcConfigSetCurrent(config) == FcTrue;
    FcConfigDestroy(config); // the process holds it now
    if (ok)
        g_listing.reset(); // the old configuration's, of no use any more
    return ok;
}

bool RefreshFontconfigCache(const std::string& folder)
{
    FcConfig* config = FcConfigReference(nullptr);
    if (!config)
        return false;
    // Loads a valid cache, otherwise scans the folder and writes a new one.
    FcCache* cache = FcDirCacheRead(reinterpret_cast<const FcChar8*>(folder.c_str()), FcFalse,
                                    config);
    const bool ok = cache != nullptr;
    if (cache)
        FcDirCacheUnload(cache);
    FcConfigDestroy(config);
    return ok;
}
