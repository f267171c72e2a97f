/*
 * Renders herbs as an HTML table in which the words that set a herb apart are highlighted. For
 * each field the herbs' texts are gathered, cut into runs, judged against each other and written
 * out as cells in the herbs' order. Segment::differs has two meanings on the way: split() sets it
 * on every word, and markDifferences() then overwrites it with the verdict.
 */
#include "Comparison.h"

#include <QSet>

#include <stdexcept>

namespace qorvanel::study {

QString fieldLabel(ComparedField field)
{
    switch (field) {
    case ComparedField::Appearance:
        return QStringLiteral("性状");
    case ComparedField::NatureFlavour:
        return QStringLiteral("性味");
    case ComparedField::Meridians:
        return QStringLiteral("归经");
    case ComparedField::Functions:
        return QStringLiteral("功能");
    case ComparedField::Usage:
        return QStringLiteral("用法");
    case ComparedField::Cautions:
        return QStringLiteral("禁忌");
    }
    return {};
}

QString fieldText(const StudyHerb &herb, ComparedField field)
{
    switch (field) {
    case ComparedField::Appearance:
        return herb.appearance;
    case ComparedField::NatureFlavour:
        return herb.natureFlavour;
    case ComparedField::Meridians:
        return herb.meridians;
    case ComparedField::Functions:
        return herb.functions;
    case ComparedField::Usage:
        return herb.usage;
    case ComparedField::Cautions:
        return herb.cautions;
    }
    return {};
}

namespace {

bool separates(QChar c)
{
    // The line break counts as punctuation, so it stays in a gap run, where comparisonHtml() can
    // turn it into <br>.
    static const QString marks = QStringLiteral("、，。；：,.;:！？!?（）()“”\"《》 \t\n");
    return marks.contains(c);
}

// The text cut into words and the punctuation between them, in order.
MarkedText split(const QString &text)
{
    MarkedText runs;
    qsizetype start = 0;
    while (start < text.size()) {
        // The kind is taken from the character at start, so the inner loop advances at least once
        // and the outer one ends. "辛、微苦，温。" gives six runs: 辛, 、, 微苦, ，, 温 and 。.
        const bool gap = separates(text[start]);
        qsizetype end = start;
        while (end < text.size() && separates(text[end]) == gap) {
            ++end;
        }
        runs << Segment{text.mid(start, end - start), !gap};
        start = end;
    }
    return runs; // differs marks the words for now
}

// The form in which a word is compared; the displayed text keeps its 归 and 经. "归肺经" and "肺经" both
// become "肺". The size checks keep a lone "归" or "经" from shrinking to an empty key.
QString wordKey(const QString &word, ComparedField field)
{
    if (field != ComparedField::Meridians) {
        return word;
    }
    QString key = word;
    if (key.startsWith(u'归') && key.size() > 1) {
        key.remove(0, 1);
    }
    if (key.endsWith(u'经') && key.size() > 1) {
        key.chop(1);
    }
    return key;
}

} // namespace

// Works in two passes, because a run is also compared with texts after its own and so needs every
// key set finished first. For "辛，温" and "辛，凉" it leaves 辛 plain and marks 温 and 凉. A single text
// has nothing to differ from, so nothing in it is marked.
QList<MarkedText> markDifferences(const QStringList &texts, ComparedField field)
{
    QList<MarkedText> marked;
    QList<QSet<QString>> words;
    for (const QString &text : texts) {
        marked << split(text);
        QSet<QString> keys;
        for (const Segment &run : marked.last()) {
            if (run.differs) {
                keys.insert(wordKey(run.text, field));
            }
        }
        words << keys;
    }
    for (qsizetype i = 0; i < marked.size(); ++i) {
        for (Segment &run : marked[i]) {
            if (!run.differs) {
                continue;
            }
            const QString key = wordKey(run.text, field);
            bool shared = true;
            for (qsizetype j = 0; j < words.size() && shared; ++j) {
                // One text without the key is enough to end the search: of three texts, a word
                // found in two is marked in both.
                shared = j == i || words[j].contains(key);
            }
            run.differs = !shared;
        }
    }
    return marked;
}

QString comparisonHtml(const QList<StudyHerb> &herbs, const std::function<QString(const StudyHerb &)> &plateSource)
{
    QString html = QStringLiteral("<table class=\"comparison\"><tr><th></th>");
    for (const StudyHerb &herb : herbs) {
        html += QStringLiteral("<th>") + herb.name.toHtmlEscaped() + QStringLiteral("</th>");
    }
    html += QStringLiteral("</tr>");
    QString plates;
    for (const StudyHerb &herb : herbs) {
        // Calling an empty std::function would throw, so a missing plateSource counts as no plate.
        const QString source = plateSource ? plateSource(herb) : QString();
        plates += QStringLiteral("<td>");
        if (!source.isEmpty()) {
            plates += QStringLiteral("<img src=\"") + source.toHtmlEscaped() + QStringLiteral("\" alt=\"") +
                      herb.name.toHtmlEscaped() + QStringLiteral("\">");
        }
        plates += QStringLiteral("</td>");
    }
    // The row is dropped when no herb has a plate. Escaping turns "<" into "&lt;", so "<img" can
    // come only from the tag written above. A herb without a plate still gets an empty cell, which
    // keeps the columns aligned.
    if (plates.contains(QStringLiteral("<img"))) {
        html += QStringLiteral("<tr><th>图版</th>") + plates + QStringLiteral("</tr>");
    }
    for (const ComparedField field : ComparedFields) {
        QStringList texts;
        for (const StudyHerb &herb : herbs) {
            texts << fieldText(herb, field);
        }
        html += QStringLiteral("<tr><th>") + fieldLabel(field) + QStringLiteral("</th>");
        for (const MarkedText &text : markDifferences(texts, field)) {
            html += QStringLiteral("<td>");
            for (const Segment &segment : text) {
                // Escaping comes first; done after the replacement, it would turn the <br> tags
                // into visible text.
                QString escaped = segment.text.toHtmlEscaped();
                escaped.replace(u'\n', QStringLiteral("<br>"));
                html += segment.differs
                            ? QStringLiteral("<span class=\"differs\">") + escaped + QStringLiteral("</span>")
                            : escaped;
            }
            html += QStringLiteral("</td>");
        }
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

void checkComparable(qsizetype herbCount)
{
    // comparisonHtml() does not check the count itself, so this is for its callers to run
    // beforehand.
    if (herbCount < 2 || herbCount > 4) {
        throw std::runtime_error("对比需要二至四味药，请重新选择。");
    }
}

} // namespace qorvanel::study
