// HTML/index.htm: the catalog of every family on the CD with its sample
// picture. Plain HTML5 with relative links; no scripts.
#include "Master.h"

#include <cstdio>

namespace master {

namespace {

// Makes text fit for element content and for attributes in double quotes; the apostrophe is not
// replaced, so attributes here must keep double quotes. Each character is looked at once, so the
// ampersand of an inserted entity is not escaped again: "R&B" becomes "R&amp;B". Bytes of
// multibyte UTF-8 characters match no case and pass unchanged.
std::string Escape(const std::string& s)
{
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// The id of a group's section, used for the section itself and for the link to it in the
// navigation. The names must differ from each other and from "muster", the id of the sample pages.
const char* Anchor(Group g)
{
    switch (g) {
    case Group::Main: return "haupt";
    case Group::Serials: return "serials";
    case Group::Printworks: return "printworks";
    case Group::Bonus: return "bonus";
    case Group::Unlisted: break;
    }
    // Reached for Unlisted, which WriteCatalog does not put into its list of groups.
    return "";
}

} // namespace

// Builds the whole page in one string and writes it at the end. The plan must already say what is
// shipped and under which file names. licences pairs a family's stem with the names of its licence
// files.
void WriteCatalog(const Plan& plan, const fs::path& root,
                  const std::vector<std::pair<std::string, std::vector<std::string>>>& licences)
{
    // This order governs both the navigation and the sections below it.
    const Group groups[] = {Group::Main, Group::Serials, Group::Printworks, Group::Bonus};
    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>Glyphora Starter Edition \u2013 Schriftenkatalog</title>\n"
         "<style>\n"
         "body{margin:0;font-family:sans-serif;background:#f4f3ef;color:#1c1c20}\n"
         "header{background:#0e1c42;color:#fff;padding:1.5em 2em;border-bottom:4px solid #c8a040}\n"
         "header h1{margin:0 0 .2em;font-family:serif;font-size:2.4em}\n"
         "header p{margin:0;color:#cfd8ec}\n"
         "nav ul{list-style:none;margin:1em 0 0;padding:0}\n"
         "nav li{display:inline-block;margin:0 1em .3em 0}\n"
         "nav a{color:#ecc460}\n"
         "main{padding:1em 2em}\n"
         "h2{border-bottom:2px solid #c8a040;padding-bottom:.2em}\n"
         ".fonts{display:flex;flex-wrap:wrap;gap:1.5em}\n"
         ".font{background:#fff;border:1px solid #c8c8cc;padding:.8em;width:385px}\n"
         ".font h3{margin:0 0 .5em;font-size:1.1em}\n"
         ".font img{display:block;border:1px solid #ddd}\n"
         ".font dl{font-size:.85em;margin:.6em 0 0}\n"
         ".font dt{font-weight:bold;float:left;clear:left;width:5.5em}\n"
         ".font dd{margin:0 0 .2em 5.5em}\n"
         "footer{padding:1em 2em;color:#666;font-size:.85em}\n"
         "</style>\n</head>\n<body>\n";
    h += "<header>\n<h1>Glyphora Starter Edition</h1>\n"
         "<p>Katalog aller Schriften dieser CD \u2013 catalogue of every typeface on this CD</p>\n"
         "<nav><ul>\n";
    for (Group g : groups) {
        std::size_t n = 0;
        // Counts the shipped families only, the same test that decides below which get an article,
        // so the number in the navigation agrees with the section.
        for (const CdFamily* e : plan.InGroup(g))
            n += e->shipped;
        h += "<li><a href=\"#" + std::string(Anchor(g)) + "\">" + Escape(GroupTitle(g)) + " (" +
             std::to_string(n) + ")</a></li>\n";
    }
    h += "<li><a href=\"#muster\">Schriftmuster</a></li>\n</ul></nav>\n</header>\n<main>\n";

    for (Group g : groups) {
        h += "<section id=\"" + std::string(Anchor(g)) + "\">\n<h2>" + Escape(GroupTitle(g)) + "</h2>\n";
        h += "<p>Schriftdateien im Ordner " + LinkPath(FontFolder(g)) + ", Schriftproben im Ordner " +
             LinkPath(PictureFolder(g)) +
             ".</p>\n<div class=\"fonts\">\n";
        for (const CdFamily* e : plan.InGroup(g)) {
            if (!e->shipped)
                continue;
            // The page lies one folder below the root, hence the "../" before each path that is
            // relative to the root.
            const std::string folder = "../" + LinkPath(FontFolder(g)) + "/";
            // The prefix keeps family ids apart from section ids: a stem "bonus" gives "f-bonus".
            h += "<article class=\"font\" id=\"f-" + e->stem + "\">\n<h3>" + Escape(e->display) + "</h3>\n";
            // The picture goes by the file name of the regular style. Its width of 385 equals the
            // width of .font in the style sheet, so change both together.
            h += "<img src=\"../" + LinkPath(SamplePicture(g, e->files[Regular])) + "\" width=\"385\" height=\"408\" alt=\"Schriftprobe " + Escape(e->family->name) + "\">\n";
            h += "<dl>\n<dt>Schnitte</dt><dd>";
            std::string styles, files;
            // Styles and files grow in the same pass and skip the same empty slots, so the nth
            // style named belongs to the nth file linked.
            for (int s = 0; s < SlotCount; ++s) {
                if (e->files[s].empty())
                    continue;
                styles += (styles.empty() ? "" : ", ") + std::string(SlotNames[s]);
                // The plan keeps file names without extension; the group decides which one is
                // added.
                const std::string file = e->files[s] + FontExtension(g);
                files += (files.empty() ? "" : ", ") + ("<a href=\"" + folder + file + "\">" + file + "</a>");
            }
            h += styles + "</dd>\n<dt>Dateien</dt><dd>" + files + "</dd>\n<dt>Lizenz</dt><dd>";
            // Licences are found by stem; a family without an entry gets an empty field. The links
            // use the font folder, because the licences lie beside the fonts.
            for (const auto& [stem, names] : licences) {
                if (stem != e->stem)
                    continue;
                // The comma goes before each name but the first, so three names get two commas.
                for (std::size_t i = 0; i < names.size(); ++i)
                    h += (i ? ", " : "") + ("<a href=\"" + folder + names[i] + "\">" + Escape(names[i]) + "</a>");
            }
            h += "</dd>\n</dl>\n</article>\n";
        }
        h += "</div>\n</section>\n";
    }

    h += "<section id=\"muster\">\n<h2>Schriftmuster</h2>\n<ol>\n";
    // Pages count from 1, and the last is SamplePageCount itself.
    for (int page = 1; page <= SamplePageCount; ++page) {
        std::string names;
        for (const CdFamily* e : PageFamilies(plan, page))
            names += (names.empty() ? "" : ", ") + Escape(e->family->name);
        // One path serves as link and as visible text; only the link needs the "../".
        h += "<li><a href=\"../" + SamplePageDocument(page) + "\">" + SamplePageDocument(page) + "</a> \u2013 " +
             names + "</li>\n";
    }
    h += "</ol>\n</section>\n</main>\n"
         "<footer>Alle Schriften dieser CD sind freie Schriften; ihre Lizenzen liegen jeweils neben den "
         "Schriftdateien (LICENSES.TXT). All typefaces on this CD are free fonts; their licences are "
         "kept beside the font files.</footer>\n</body>\n</html>\n";
    WriteFile(root / CatalogFile(), h);
}

} // namespace master
