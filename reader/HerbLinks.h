// The herbs a page's text names, to be linked to their own pages, and the herbs that the classical
// incompatibilities (十八反, 十九畏) pair with a herb.
#pragma once

#include "HerbLibrary.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace qorvanel::reader {

struct NameLink
{
    qsizetype start = 0;
    qsizetype length = 0;
    int herb = 0; // index into the library's herbs
};

// Finds herb names in text, reading it from the left and taking the longest name at each place, so
// that a name is never linked inside a longer name that holds it (人参 in 西洋参), nor inside one of
// the few ordinary words that hold a herb's name. Names of one character are never linked.
class NameLinker
{
public:
    explicit NameLinker(const HerbLibrary &library);

    // The links of the text, in order; a name of the herb `self` (an index, -1 for none) is not linked.
    [[nodiscard]] QList<NameLink> links(QStringView text, int self = -1) const;

private:
    struct Name
    {
        QString text;
        int herb; // -1 for an ordinary word that only keeps a name inside it from being linked
    };
    QHash<QChar, QList<Name>> m_byFirst; // longest first
};

struct Partner
{
    int herb = 0;           // index into the library's herbs
    QString wording;        // "甘草反甘遂"
    bool antagonism = true; // 十八反; false for 十九畏
};

// The partners in the library, in the rules' order, each herb once.
[[nodiscard]] QList<Partner> incompatiblePartners(const HerbLibrary &library, int herb);

} // namespace qorvanel::reader
