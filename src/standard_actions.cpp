#include "standard_actions.h"

#include "base/session.h"
#include "links/web_actions.h"
#include "prepare/check/project_check.h"
#include "update/update_client.h"

Actions standardActions()
{
    Actions actions;
    actions.prepareProject = ProjectCheck::prepareProject;
    actions.upload = WebActions::upload;
    actions.logo = WebActions::logo;
    actions.priceInfo = WebActions::priceInfo;
    actions.estimate = WebActions::estimate;
    actions.about = WebActions::about;
    actions.readHelp = WebActions::readHelp;
    actions.checkForUpdates = [](Session &session, bool showUpToDate) {
        return UpdateClient::checkForUpdates(session, session.context.programVersion, showUpToDate);
    };
    return actions;
}
