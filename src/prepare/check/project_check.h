#pragma once

struct Session;

namespace ProjectCheck {

// The handler of "Prepare project": checklist, disclaimer, project directory,
// its place against the base directory, layout, scene count and links checks,
// then the scene name, the LightWave requirements, the missing files and the
// archive (which walks the links once more right before 7za starts).
void prepareProject(Session &session);

} // namespace ProjectCheck
