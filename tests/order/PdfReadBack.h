#pragma once
// Reading printed PDFs back with poppler's tools (poppler-utils): the words with
// their boxes (pdftotext -bbox), the plain text and the fonts (pdffonts).
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

struct PdfWord {
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0; // points, from the page's top left
    std::string text;
};

struct PdfPage {
    double width = 0, height = 0; // points
};

struct PdfContent {
    std::vector<PdfPage> pages;
    std::vector<PdfWord> words;

    // The words whose text is Text, in reading order.
    std::vector<PdfWord> Find(const std::string& text) const
    {
        std::vector<PdfWord> found;
        for (const PdfWord& w : words)
            if (w.text == text)
                found.push_back(w);
        return found;
    }
    // The printed lines, page by page from the top: words whose tops lie
    // within Tolerance points of the line's first word, left to right,
    // joined by blanks.
    std::vector<std::string> Lines(double tolerance = 4) const
    {
        std::vector<PdfWord> sorted = words;
        std::stable_sort(sorted.begin(), sorted.end(), [](const PdfWord& a, const PdfWord& b) {
            return a.page != b.page ? a.page < b.page : a.yMin < b.yMin;
        });
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < sorted.size();) {
            std::size_t end = i;
            while (end < sorted.size() && sorted[end].page == sorted[i].page &&
                   sorted[end].yMin - sorted[i].yMin <= tolerance)
                ++end;
            std::vector<PdfWord> line(sorted.begin() + i, sorted.begin() + end);
            std::stable_sort(line.begin(), line.end(),
                             [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
            std::string text;
            for (const PdfWord& w : line)
                text += (text.empty() ? "" : " ") + w.text;
            lines.push_back(text);
            i = end;
        }
        return lines;
    }
    // All words in reading order, joined by blanks.
    std::string Joined() const
    {
        std::string all;
        for (const PdfWord& w : words)
            all += (all.empty() ? "" : " ") + w.text;
        return all;
    }
};

// Runs a poppler tool and returns what it printed; an empty string and a test
// failure when it cannot run.
inline std::string RunPdfTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForStarted(10000)) {
        ADD_FAILURE() << tool.toStdString() << " cannot be started (Debian package poppler-utils)";
        return {};
    }
    p.waitForFinished(60000);
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return p.readAllStandardOutput().toStdString();
}

inline PdfContent ReadPdf(const std::string& path)
{
    PdfContent content;
    const QString html = QString::fromStdString(
        RunPdfTool("pdftotext", {"-bbox", QString::fromStdString(path), "-"}));
    static const QRegularExpression tag(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            content.pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
            continue;
        }
        QString text = m.captured(7);
        text.replace("&lt;", "<").replace("&gt;", ">").replace("&quot;", "\"").replace("&amp;", "&");
        content.words.push_back({static_cast<int>(content.pages.size()), m.captured(3).toDouble(),
                                 m.captured(4).toDouble(), m.captured(5).toDouble(),
                                 m.captured(6).toDouble(), text.toStdString()});
    }
    return content;
}

// The names of the fonts the PDF uses (subset prefixes removed).
inline std::vector<std::string> PdfFonts(const std::string& path)
{
    std::vector<std::string> fonts;
    const QStringList lines = QString::fromStdString(
        RunPdfTool("pdffonts", {QString::fromStdString(path)})).split('\n');
    for (qsizetype i = 2; i < lines.size(); ++i) { // after the heading and its rule
        QString name = lines[i].section(' ', 0, 0, QString::SectionSkipEmpty);
        if (name.isEmpty())
            continue;
        if (name.size() > 7 && name[6] == '+')
            name = name.mid(7);
        fonts.push_back(name.toStdString());
    }
    return fonts;
}
