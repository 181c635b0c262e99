/*
 * Linear lookups over the constant profile table by exact name or chooser number, returning the
 * first matching row or nullptr.
 */
#include "application_profile.h"

const ApplicationProfile *profileByName(QStringView name)
{
    for (const ApplicationProfile &profile : applicationProfiles) {
        if (profile.name == name)
            return &profile;
    }
    return nullptr;
}

const ApplicationProfile *profileByChooserNumber(int gadget)
{
    for (const ApplicationProfile &profile : applicationProfiles) {
        // Gadget 0 matches nothing, since every row sets a number from 21 to 24.
        if (profile.chooserNumber == gadget)
            return &profile;
    }
    return nullptr;
}
