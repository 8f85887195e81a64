// GIO's headers come before anything of Qt: Qt's "signals" keyword breaks them.
#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>

#include "platform/linux/GioViewer.h"
#include "platform/linux/LazyLibrary.h"

#include <memory>

namespace {

// GIO (with GObject) is loaded when a viewer is first looked for.
TLazyLibrary& Gio()
{
    static TLazyLibrary library("libgio-2.0.so.0");
    return library;
}

#define GIO_FUNCTION(name) auto* const name##_ = Gio().Function<decltype(::name)>(#name)

struct Unref {
    void operator()(gpointer object) const
    {
        GIO_FUNCTION(g_object_unref);
        if (g_object_unref_)
            g_object_unref_(object);
    }
};
template <class T>
using GPtr = std::unique_ptr<T, Unref>;

} // namespace

std::string DefaultApplicationFor(const std::string& contentType)
{
    GIO_FUNCTION(g_app_info_get_default_for_type);
    GIO_FUNCTION(g_app_info_get_id);
    if (!g_app_info_get_default_for_type_ || !g_app_info_get_id_)
        return {};
    const GPtr<GAppInfo> app(g_app_info_get_default_for_type_(contentType.c_str(), FALSE));
    if (!app)
        return {};
    // Applications found for a type come from desktop entries and have an id.
    const char* id = g_app_info_get_id_(app.get());
    return id ? id : "";
}

bool LaunchApplication(const std::string& app, const std::string& path)
{
    GIO_FUNCTION(g_desktop_app_info_new);
    GIO_FUNCTION(g_file_new_for_path);
    GIO_FUNCTION(g_app_info_launch);
    GIO_FUNCTION(g_error_free);
    if (!g_desktop_app_info_new_ || !g_file_new_for_path_ || !g_app_info_launch_ || !g_error_free_)
        return false;
    const GPtr<GDesktopAppInfo> info(g_desktop_app_info_new_(app.c_str()));
    if (!info)
        return false;
    const GPtr<GFile> file(g_file_new_for_path_(path.c_str()));
    GList files{};
    files.data = file.get();
    GError* error = nullptr;
    // A desktop entry's application is a GAppInfo (an interface of the same object).
    const bool started = g_app_info_launch_(reinterpret_cast<GAppInfo*>(info.get()), &files,
                                            nullptr, &error);
    if (error)
        g_error_free_(error);
    return started;
}
