// The content commands of thrustercup: checking every file, rewriting them in the dumper's form,
// dumping a code-built scene or a template's tuning, and tuning templates from the command line.
#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace app {

/// Reads "--assets DIR" (where content is read from). Call before anything loads content.
void ApplyContentRoot();
/// Applies "--tune TEMPLATE:OBJECT/PATH:Component.field=VALUE[;...]" once everything is registered.
/// Returns false, with a log line, when an assignment cannot be applied.
bool ApplyTuning();

/// "--check-content": loads every scene and template, runs every check, prints each problem;
/// returns the exit code (0 when the content is sound).
int CheckContent();
/// "--format-content": rewrites every content file in the form the dumper writes.
int FormatContent();
/// "--dump-scene NAME": builds a registered scene without running it and prints it as content.
int DumpScene(engine::Engine& engine, const std::string& name);
/// "--dump-tuning NAME": prints every field of every component of a scene or template, the in-code
/// defaults included (the files write only what differs), as one JSON object. After --tune.
int DumpTuning(engine::Engine& engine, const std::string& name);

}  // namespace app
