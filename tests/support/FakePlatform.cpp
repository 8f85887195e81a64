/*
 * Answers registry, shell folder and WIN.INI requests from the fake's maps, logging the registry
 * and profile ones. An opened key works directly on its map entry, so what it sets or deletes is
 * there for the test and for later opens. Requests are logged before they are looked up, so failed
 * ones show too.
 */
#include "FakePlatform.h"

namespace {

class FakeKey : public RegistryKey {
public:
    FakeKey(std::map<std::string, std::string>& values, std::vector<std::string>& log)
        : values_(values), log_(log) {}
    bool QueryValue(const std::string& name, std::string* data) override
    {
        log_.push_back("query " + name);
        auto it = values_.find(name);
        if (it == values_.end())
            return false;
        // With a null data the call only tells whether the value exists.
        if (data)
            *data = it->second;
        return true;
    }
    bool SetValue(const std::string& name, const std::string& data) override
    {
        log_.push_back("set " + name + "=" + data);
        values_[name] = data;
        return true;
    }
    bool DeleteValue(const std::string& name) override
    {
        log_.push_back("delete " + name);
        return values_.erase(name) > 0;
    }

private:
    // References into the platform's registry and log, so the key must not outlive them.
    std::map<std::string, std::string>& values_;
    std::vector<std::string>& log_;
};

} // namespace

std::string FakePlatform::SpecialFolder(int csidl)
{
    auto it = specialFolders.find(csidl);
    return it == specialFolders.end() ? std::string() : it->second;
}

std::unique_ptr<RegistryKey> FakePlatform::OpenRegistryKey(RegistryRoot, const std::string& path)
{
    registryLog.push_back("open " + path);
    // A locked key fails as a missing one does, even when the registry holds it.
    if (lockedKeys.count(path))
        return nullptr;
    auto it = registry.find(path);
    if (it == registry.end())
        return nullptr;
    return std::make_unique<FakeKey>(it->second, registryLog);
}

std::string FakePlatform::ProfileString(const std::string& section, const std::string& key,
                                           const std::string& defaultValue)
{
    profileLog.push_back(key);
    auto s = profile.find(section);
    if (s == profile.end())
        return defaultValue;
    auto k = s->second.find(key);
    return k == s->second.end() ? defaultValue : k->second;
}
