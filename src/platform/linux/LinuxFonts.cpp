#include "platform/linux/LinuxFonts.h"

#include "platform/Zkprgman.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

std::string XdgFontsFolder()
{
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return std::string(data) + "/fonts";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/fonts";
    return {};
}

namespace {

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

        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FULLNAME,
                           reinterpret_cast<const FcChar8*>(fullName.c_str()));
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_FULLNAME, nullptr);
        FcFontSet* fonts = FcFontList(config_, pattern, objects);
        bool found = false;
        if (fonts) {
            for (int i = 0; i < fonts->nfont && !found; ++i) {
                // fontconfig compares names loosely; the key holds exact full names
                FcChar8* value = nullptr;
                for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FULLNAME, n, &value) ==
                                FcResultMatch;
                     ++n) {
                    if (fullName == reinterpret_cast<const char*>(value)) {
                        found = true;
                        break;
                    }
                }
                FcChar8* file = nullptr;
                if (found && data &&
                    FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
                    *data = reinterpret_cast<const char*>(file);
            }
            FcFontSetDestroy(fonts);
        }
        FcObjectSetDestroy(objects);
        FcPatternDestroy(pattern);
        return found;
    }

    // fontconfig learns of fonts from the fonts folder itself; there are no
    // values to write or delete.
    bool SetValue(const std::string&, const std::string&) override { return false; }
    bool DeleteValue(const std::string&) override { return false; }

private:
    FcConfig* config_;
};

} // namespace

std::unique_ptr<RegistryKey> OpenFontconfigFontsKey()
{
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config)
        return nullptr;
    return std::make_unique<FontconfigFontsKey>(config);
}

bool RefreshFontconfigCache(const std::string& folder)
{
    // The configuration alone (no fonts): it tells where caches are kept and
    // which files count as fonts.
    FcConfig* config = FcInitLoadConfig();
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

bool AddFontFolderToProcess(const std::string& folder)
{
    return FcConfigAppFontAddDir(nullptr, reinterpret_cast<const FcChar8*>(folder.c_str())) ==
           FcTrue;
}
