// GIO's headers come before anything of Qt: Qt's "signals" keyword breaks them.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/linux/GioViewer.h"

#include <memory>

namespace {

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
template <class T>
using GPtr = std::unique_ptr<T, Unref>;

} // namespace

std::string DefaultApplicationFor(const std::string& contentType)
{
    const GPtr<GAppInfo> app(g_app_info_get_default_for_type(contentType.c_str(), FALSE));
    if (!app)
        return {};
    // Applications found for a type come from desktop entries and have an id.
    const char* id = g_app_info_get_id(app.get());
    return id ? id : "";
}

bool LaunchApplication(const std::string& app, const std::string& path)
{
    const GPtr<GDesktopAppInfo> info(g_desktop_app_info_new(app.c_str()));
    if (!info)
        return false;
    const GPtr<GFile> file(g_file_new_for_path(path.c_str()));
    GList files{};
    files.data = file.get();
    GError* error = nullptr;
    const bool started = g_app_info_launch(G_APP_INFO(info.get()), &files, nullptr, &error);
    if (error)
        g_error_free(error);
    return started;
}
