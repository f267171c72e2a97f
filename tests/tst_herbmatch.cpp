// Matching a keyword in Latin letters against pinyin and Latin names.
#include "HerbMatch.h"

#include <QTest>

using namespace qorvanel::catalogue;

// Checks how a typed keyword is classed as Latin, how pinyin is folded to bare letters, and which
// pinyin and Latin names a keyword then matches. The tests are table driven: Qt Test runs the slot
// ending in _data first, then calls its partner once per row, and QFETCH picks up the row's
// columns by name and type, so both halves must change together. The fold table explains the
// pinyin table, because the offsets it lists are the places where a match may begin. The tests
// share no state.
class TestHerbMatch : public QObject
{
    Q_OBJECT

private slots:
    void latinKeyword_data();
    void latinKeyword();
    void fold_data();
    void fold();
    void pinyin_data();
    void pinyin();
    void latinName_data();
    void latinName();
};

void TestHerbMatch::latinKeyword_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("latin");

    QTest::newRow("plain letters") << QStringLiteral("renshen") << true;
    QTest::newRow("tone marks") << QStringLiteral("rénshēn ǎ ì") << true;
    QTest::newRow("ü and its tones") << QStringLiteral("lǜ nǚ ü Ü") << true;
    // Here the accent is a separate combining character after a plain e. It has to be judged like
    // the single letter é, since input may arrive in either form.
    QTest::newRow("decomposed tone mark") << QStringLiteral("re\u0301n") << true;
    // Quotes and wildcard characters leave a keyword Latin. They are dealt with later, by matching
    // them literally.
    QTest::newRow("ASCII punctuation and digits") << QStringLiteral("ren'shen %_ 1=1;") << true;
    QTest::newRow("typographic apostrophe") << QStringLiteral("xi\u2019an") << true;
    QTest::newRow("Chinese") << QStringLiteral("人参") << false;
    QTest::newRow("Chinese among letters") << QStringLiteral("ren参") << false;
    // Full-width letters look Latin but are separate code points, and they are not converted to
    // ASCII first.
    QTest::newRow("full-width letters") << QStringLiteral("ｒｅｎ") << false;
    QTest::newRow("Chinese punctuation") << QStringLiteral("ren，shen") << false;
    // An accent alone does not make a letter acceptable: ç carries no pinyin tone, so one such
    // letter turns the whole keyword down.
    QTest::newRow("other marks") << QStringLiteral("ça") << false;
    QTest::newRow("Greek") << QStringLiteral("αβ") << false;
}

void TestHerbMatch::latinKeyword()
{
    QFETCH(QString, keyword);
    QFETCH(bool, latin);
    QCOMPARE(isLatinKeyword(keyword), latin);
}

void TestHerbMatch::fold_data()
{
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<QString>("letters");
    // Offsets count into the folded letters, not into the pinyin as written. In "rén shēn" the
    // second syllable is at index 4, but in "renshen" it starts at 3. The initials are the letters
    // found at these offsets, one for each.
    QTest::addColumn<QList<qsizetype>>("starts");
    QTest::addColumn<QString>("initials");

    QTest::newRow("tones and spaces") << QStringLiteral("rén shēn") << QStringLiteral("renshen")
                                      << QList<qsizetype>{0, 3} << QStringLiteral("rs");
    QTest::newRow("three syllables") << QStringLiteral("dì gǔ pí") << QStringLiteral("digupi")
                                     << QList<qsizetype>{0, 2, 4} << QStringLiteral("dgp");
    QTest::newRow("ü with a tone") << QStringLiteral("nǚ zhēn zǐ") << QStringLiteral("nuzhenzi")
                                   << QList<qsizetype>{0, 2, 6} << QStringLiteral("nzz");
    // v folds to u, as ü does, so either spelling meets the same letters. With no separator in the
    // input there is a single start, although two syllables are written.
    QTest::newRow("v typed for ü") << QStringLiteral("lvdou") << QStringLiteral("ludou") << QList<qsizetype>{0}
                                   << QStringLiteral("l");
    // A capital in the middle of a word does not open a syllable; a separator does.
    QTest::newRow("capitals") << QStringLiteral("RenShen") << QStringLiteral("renshen") << QList<qsizetype>{0}
                              << QStringLiteral("r");
    QTest::newRow("capitals with tones") << QStringLiteral("RÉN SHĒN Ǚ") << QStringLiteral("renshenu")
                                         << QList<qsizetype>{0, 3, 7} << QStringLiteral("rsu");
    // Two spaces in a row must not yield an empty syllable. The parts xi, an, jiao and gu have 2,
    // 2, 4 and 2 letters, which gives the starts 0, 2, 4 and 8.
    QTest::newRow("apostrophe, hyphen, several spaces")
        << QStringLiteral("xī'ān  jiǎo-gǔ") << QStringLiteral("xianjiaogu") << QList<qsizetype>{0, 2, 4, 8}
        << QStringLiteral("xajg");
    QTest::newRow("decomposed input") << QStringLiteral("re\u0301n") << QStringLiteral("ren") << QList<qsizetype>{0}
                                      << QStringLiteral("r");
    // Characters that are neither letters nor separators stay in the folded text. This is why a
    // keyword holding % or a digit later fails to match plain pinyin.
    QTest::newRow("other characters kept")
        << QStringLiteral("ren%2") << QStringLiteral("ren%2") << QList<qsizetype>{0} << QStringLiteral("r");
    QTest::newRow("separators only") << QStringLiteral(" ' ") << QString() << QList<qsizetype>{} << QString();
}

void TestHerbMatch::fold()
{
    QFETCH(QString, pinyin);
    QFETCH(QString, letters);
    QFETCH(QList<qsizetype>, starts);
    QFETCH(QString, initials);
    const FoldedPinyin folded = foldPinyin(pinyin);
    QCOMPARE(folded.letters, letters);
    QCOMPARE(folded.syllableStarts, starts);
    QCOMPARE(folded.initials, initials);
}

// A keyword matches when its folded letters occur in the folded pinyin from a syllable start, or
// when they begin the string of initials. It may stop in the middle of a syllable, but needs at
// least two letters.
void TestHerbMatch::pinyin_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("pinyin");
    QTest::addColumn<bool>("matches");

    const QString renShen = QStringLiteral("rén shēn");
    QTest::newRow("run together") << QStringLiteral("renshen") << renShen << true;
    QTest::newRow("spaced") << QStringLiteral("ren shen") << renShen << true;
    QTest::newRow("toned") << QStringLiteral("rénshēn") << renShen << true;
    QTest::newRow("capitals") << QStringLiteral("RenShen") << renShen << true;
    QTest::newRow("some tones") << QStringLiteral("rén shen") << renShen << true;
    QTest::newRow("wrong tones still match") << QStringLiteral("rènshěn") << renShen << true;
    QTest::newRow("apostrophe") << QStringLiteral("ren'shen") << renShen << true;
    QTest::newRow("typographic apostrophe") << QStringLiteral("ren\u2019shen") << renShen << true;
    QTest::newRow("begun") << QStringLiteral("rensh") << renShen << true;
    QTest::newRow("second syllable") << QStringLiteral("shen") << renShen << true;
    // The letters do occur in "renshen", at offset 1, but the syllables start at 0 and 3.
    QTest::newRow("inside a syllable") << QStringLiteral("enshen") << renShen << false;
    QTest::newRow("longer than the pinyin") << QStringLiteral("renshenye") << renShen << false;
    QTest::newRow("initials") << QStringLiteral("rs") << renShen << true;
    QTest::newRow("initials in capitals") << QStringLiteral("RS") << renShen << true;
    QTest::newRow("initials too many") << QStringLiteral("rsy") << renShen << false;
    QTest::newRow("prefix of initials") << QStringLiteral("dg") << QStringLiteral("dì gǔ pí") << true;
    QTest::newRow("whole initials") << QStringLiteral("dgp") << QStringLiteral("dì gǔ pí") << true;
    // The initials are "dgp", and "gp" sits at offset 1. Unlike whole syllables, initials count
    // from the first one on.
    QTest::newRow("initials not from the start") << QStringLiteral("gp") << QStringLiteral("dì gǔ pí") << false;
    QTest::newRow("initials of two") << QStringLiteral("dg") << QStringLiteral("dāng guī") << true;
    QTest::newRow("one letter") << QStringLiteral("r") << renShen << false;
    // The minimum length applies after folding: three characters are typed here, but one letter
    // remains.
    QTest::newRow("one letter with spaces") << QStringLiteral(" r ") << renShen << false;
    QTest::newRow("ü as u") << QStringLiteral("nuzhenzi") << QStringLiteral("nǚ zhēn zǐ") << true;
    QTest::newRow("ü as v") << QStringLiteral("nvzhenzi") << QStringLiteral("nǚ zhēn zǐ") << true;
    QTest::newRow("ü as ü") << QStringLiteral("nǚzhēnzǐ") << QStringLiteral("nǚ zhēn zǐ") << true;
    QTest::newRow("percent is literal") << QStringLiteral("ren%") << renShen << false;
    QTest::newRow("underscore is literal") << QStringLiteral("re_shen") << renShen << false;
    QTest::newRow("digits never match") << QStringLiteral("ren2shen1") << renShen << false;
    QTest::newRow("Chinese keyword") << QStringLiteral("人参") << renShen << false;
    QTest::newRow("mixed keyword") << QStringLiteral("ren参") << renShen << false;
    // Folding leaves nothing of this keyword. An empty string begins every text, so without the
    // minimum length it would match each herb.
    QTest::newRow("spaces only") << QStringLiteral("   ") << renShen << false;
    QTest::newRow("empty pinyin") << QStringLiteral("renshen") << QString() << false;
}

void TestHerbMatch::pinyin()
{
    QFETCH(QString, keyword);
    QFETCH(QString, pinyin);
    QFETCH(bool, matches);
    QCOMPARE(HerbKeyword(keyword).matchesPinyin(pinyin), matches);
}

// Latin names follow looser rules than pinyin: the keyword may stand anywhere in the name, in any
// case, but its spaces, hyphens and accents count as typed.
void TestHerbMatch::latinName_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("latinName");
    QTest::addColumn<bool>("matches");

    const QString ginseng = QStringLiteral("Ginseng Radix et Rhizoma");
    QTest::newRow("word") << QStringLiteral("ginseng") << ginseng << true;
    QTest::newRow("capitals") << QStringLiteral("RADIX") << ginseng << true;
    QTest::newRow("across words") << QStringLiteral("radix et rh") << ginseng << true;
    QTest::newRow("inside a word") << QStringLiteral("adi") << ginseng << true;
    // The keyword is not trimmed. "Rhizoma" ends the name, so no space follows it there.
    QTest::newRow("trailing space narrows") << QStringLiteral("Rhizoma ") << ginseng << false;
    QTest::newRow("two letters") << QStringLiteral("et") << ginseng << true;
    QTest::newRow("one letter") << QStringLiteral("G") << ginseng << false;
    QTest::newRow("percent is literal") << QStringLiteral("Gin%") << ginseng << false;
    QTest::newRow("underscore is literal") << QStringLiteral("Gi_seng") << ginseng << false;
    QTest::newRow("hyphen kept") << QStringLiteral("l-Born") << QStringLiteral("l-Borneolum") << true;
    QTest::newRow("hyphen not ignored") << QStringLiteral("lBorn") << QStringLiteral("l-Borneolum") << false;
    // The characters do stand in the name, yet the keyword is refused because it is not Latin.
    QTest::newRow("Chinese keyword") << QStringLiteral("人参") << QStringLiteral("人参 Ginseng") << false;
    QTest::newRow("at the very end") << QStringLiteral("dix") << QStringLiteral("Radix") << true;
    // The ó before the match takes one UTF-16 unit but two UTF-8 bytes, so "Coptidis" starts at 8
    // in the string and at 9 in the bytes. Both overloads must still find it.
    QTest::newRow("accented name") << QStringLiteral("coptidis") << QStringLiteral("Rhizóma Coptidis") << true;
    QTest::newRow("accented letter is its own") << QStringLiteral("rhizoma") << QStringLiteral("Rhizóma") << false;
}

void TestHerbMatch::latinName()
{
    QFETCH(QString, keyword);
    QFETCH(QString, latinName);
    QFETCH(bool, matches);
    // One prepared keyword serves both overloads, so the two results come from the same object and
    // must agree.
    const HerbKeyword prepared(keyword);
    QCOMPARE(prepared.matchesLatin(latinName), matches);
    // As SQLite hands the name over: UTF-8, all-ASCII names on a path of their own.
    QCOMPARE(prepared.matchesLatin(QByteArrayView(latinName.toUtf8())), matches);
}

QTEST_GUILESS_MAIN(TestHerbMatch)
#include "tst_herbmatch.moc"
