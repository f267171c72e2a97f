// The staging folders the pictures are unpacked in before they take their place, and the
// leftovers of starts that died: known as the program's by what it put in them, never by a name
// alone, since anyone may give a folder of the user's such a name.
#pragma once

#include "FileAt.h"

#include <QByteArray>
#include <QString>

namespace qorvanel::app {

// Made inside every staging folder before anything else, holding the folder's own name: a folder
// of the user's renamed to a staging name, by them or by anyone, has no such file.
inline constexpr char StagingMarker[] = ".unpacking";

struct Staging
{
    QByteArray name;
    Descriptor folder; // locked for as long as it is open
};

// A new staging folder ".<name>.partial-<random>" in target, marked and locked; invalid when none
// can be made.
Staging makeStaging(int target, const QString &name);

// Empties and removes a staging folder of the program's: only the files and links directly in it.
void removeStaging(int target, const QByteArray &entry, int folder);

// Removes the unlocked staging folders of this user's beside `name` that starts left behind.
void removeLeftovers(int target, const QString &name);

} // namespace qorvanel::app
