#pragma once

struct Session;

namespace ProjectCheck {

// The handler of "Prepare project": checklist, disclaimer, project directory,
// its place against the base directory, layout and links checks, then the scene
// name, the LightWave requirements, the files the scene misses, and the archive.
void prepareProject(Session &session);

} // namespace ProjectCheck
