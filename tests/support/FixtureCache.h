#pragma once

#include <QString>

#include <functional>

// Files that take time to make (clips) and that many test cases need, made once a run of a
// test program rather than once a case. CTest runs every case in a process of its own; the
// cases of one program share the folder named by CORVANEL_TEST_FIXTURES, which CTest empties
// before the program's first case and after its last. A program run without it (by hand) keeps
// its files in a temporary folder of its own process.
//
// Cases share the cached file: a case that changes or removes a file works on a copy of it.
namespace FixtureCache {

// The folder of the cached files.
QString folder();
// The path of the cached file of that name (which names what it holds, e.g. a hash of how it
// is made, and ends in its extension), made first by make(path) when no case has made it yet.
// An empty string when make fails.
QString file(const QString& name, const std::function<bool(const QString& path)>& make);

} // namespace FixtureCache
