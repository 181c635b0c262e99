#pragma once

#include <QString>

// Prints what a preparation of the project would plan, as a dry run: the
// files the archive receives from outside the project with their archive
// names, the copies rewritten and each name they replace, and what is missing
// with and without those copies. Nothing is written or asked.
void printProjectPlan(const QString &projectDirectory, const QString &sceneFile, const QString &volumesFolder,
                      const QString &baseDirectory);
