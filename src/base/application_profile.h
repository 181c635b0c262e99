#pragma once

#include <QRect>
#include <QStringView>
#include <array>

// The farm's page behind one control of the main window.
struct WebPage
{
    QStringView scheme{};
    QStringView path{};
    // The customer's login page: the path ends in "login=" and the stored login
    // and password follow as query values.
    bool carriesAccount = false;
};

// The pages of one application, by the control that opens them.
struct WebPageSet
{
    WebPage upload;
    WebPage logo;
    WebPage priceInfo;
    WebPage estimate;
};

namespace PreFlight {
// The checks of an application beyond the common ones (prepare/check/pre_flight.h).
enum class Kind
{
    None,
    Lightwave,
};
} // namespace PreFlight

// The constant record of one 3D application. Every per-application rule of the
// program is a field here, so that an application is one row of the table.
struct ApplicationProfile
{
    QStringView name{};
    // The gadget number that selects the profile in the chooser.
    int chooserNumber = 0;
    // The chooser's button for the profile; an empty caption offers no button.
    QStringView chooserCaption{};
    QRect chooserButton{};
    QStringView sceneExtension{};
    QStringView scenePattern{};
    bool inScenesSubdirectory = false;
    QStringView archiveExtension{};
    QStringView checklistFile{};
    // A file the project directory must hold; empty for none.
    QStringView requiredFile{};
    // Scene files whose names start with this are references, not the project's scene; empty for none.
    QStringView ignoredScenePrefix{};
    // Removed from the scene file's name before any other rename; empty for none.
    QStringView removedSceneText{};
    // What is checked and read of the project beyond the common checks before packing.
    PreFlight::Kind preFlight = PreFlight::Kind::None;
    WebPageSet pages{};
};

// In the order in which the program tests them. The LightWave pages live on the
// newer part of the site: https, no account data, and its Upload button leads
// to the rendering-time estimate.
inline constexpr std::array<ApplicationProfile, 4> applicationProfiles{{
    {.name = u"Maya",
     .chooserNumber = 21,
     .sceneExtension = u".mb",
     .scenePattern = u"*.mb",
     .inScenesSubdirectory = true,
     .archiveExtension = u".vua",
     .checklistFile = u"/Checklist_Maya.txt",
     .requiredFile = u"workspace.mel",
     .pages = {{u"http", u"/index.php?produit=maya&caractere=identification&page=produit&login=", true},
               {u"http", u"/maya-home-produit.en.html"},
               {u"http", u"/maya-pay_per_project-produit.en.html"},
               {u"http", u"/maya-cost_estimator-produit.en.html"}}},
    {.name = u"Lightwave",
     .chooserNumber = 22,
     .chooserCaption = u"LIGHTWAVE",
     .chooserButton = QRect(95, 10, 170, 40),
     .sceneExtension = u".lws",
     .scenePattern = u"*.lws",
     .inScenesSubdirectory = true,
     .archiveExtension = u".vul",
     .checklistFile = u"/Checklist_Lightwave.txt",
     .preFlight = PreFlight::Kind::Lightwave,
     .pages = {{u"https", u"/en/estimate-the-rendering-time/lightwave"},
               {u"https", u"/en/rendering/lightwave"},
               {u"https", u"/en/renderfarm/prices"},
               {u"https", u"/en/estimate-the-rendering-time/lightwave"}}},
    {.name = u"Cinema4D",
     .chooserNumber = 23,
     .sceneExtension = u".c4d",
     .scenePattern = u"*.c4d",
     .inScenesSubdirectory = false,
     .archiveExtension = u".vuc",
     .checklistFile = u"/Checklist_Cinema4D.txt",
     .ignoredScenePrefix = u"xref_",
     .pages = {{u"http", u"/index.php?produit=cinema4d&caractere=identification&page=produit&login=", true},
               {u"http", u"/cinema4d-home-produit.en.html"},
               {u"http", u"/cinema4d-pay_per_project-produit.en.html"},
               {u"http", u"/cinema4d-cost_estimator-produit.en.html"}}},
    {.name = u"Terragen",
     .chooserNumber = 24,
     .sceneExtension = u".tgd",
     .scenePattern = u"*.tgd",
     .inScenesSubdirectory = false,
     .archiveExtension = u".vut",
     .checklistFile = u"/Checklist_Terragen.txt",
     .removedSceneText = u" (gathered)",
     .pages = {{u"http", u"/index.php?produit=terragen&caractere=identification&page=produit&login=", true},
               {u"http", u"/terragen-home-produit.en.html"},
               {u"http", u"/terragen-pay_per_project-produit.en.html"},
               {u"http", u"/terragen-cost_estimator-produit.en.html"}}},
}};

// nullptr when no profile has that name (the comparison is exact).
const ApplicationProfile *profileByName(QStringView name);

// nullptr when no profile is selected by that chooser gadget.
const ApplicationProfile *profileByChooserNumber(int gadget);
