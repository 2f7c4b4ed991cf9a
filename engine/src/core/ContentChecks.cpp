// The content compiler: every scene and template loaded, the game's checks run over them, each file
// compared with the form the dumper writes; and the formatter that rewrites files in that form.
#include <functional>

#include "ContentFiles.h"
#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/FieldCodecs.h"

namespace engine::content {

namespace {

std::vector<Check>& Checks() {
  // Built on first use, so a check can be added from another source's static initialiser.
  static std::vector<Check> checks;
  return checks;
}

// Compares by value whatever the stored type, so 1 equals 1.0. The sign tests come before the
// casts because -1 cast to uint64_t would equal 18446744073709551615.
bool SameNumber(const Json& a, const Json& b) {
  if (a.is_number_float() || b.is_number_float()) return a.get<double>() == b.get<double>();
  if (a.is_number_unsigned() && b.is_number_unsigned()) return a.get<uint64_t>() == b.get<uint64_t>();
  // Both whole, at least one signed: a negative one never equals an unsigned one.
  if (a.is_number_unsigned()) return b.get<int64_t>() >= 0 && a.get<uint64_t>() == uint64_t(b.get<int64_t>());
  if (b.is_number_unsigned()) return a.get<int64_t>() >= 0 && b.get<uint64_t>() == uint64_t(a.get<int64_t>());
  return a.get<int64_t>() == b.get<int64_t>();
}

// With equal sizes, finding every key of one in the other proves that both have the same keys;
// their order does not matter.
bool SameObject(const Json& a, const Json& b) {
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : a.items()) {
    const auto other = b.find(key);
    if (other == b.end() || !SameContent(value, *other)) return false;
  }
  return true;
}

void CheckForm(const std::string& file, const ObjectStore& store, std::vector<std::string>& problems) {
  try {
    // Reads the file a second time and compares it with a dump of the loaded objects, by content,
    // so spacing alone is no problem here.
    if (!SameContent(Dump(store), ParseFile(file)))
      problems.push_back(file + ": not in the form the dumper writes (run thrustercup --format-content)");
  } catch (const ContentError& error) {
    problems.push_back(error.what());
  }
}

void CheckScene(const std::string& name, std::vector<std::string>& problems) {
  Scene scene(name);
  try {
    ReadScene(name, scene);
  } catch (const ContentError& error) {
    problems.push_back(error.what());
    // A scene that failed to load is incomplete, and the checks would report faults that only
    // follow from the first.
    return;
  }
  for (const Check& check : Checks()) check("scene " + name, scene, problems);
  CheckForm(SceneFile(name), scene, problems);
}

void CheckTemplate(Engine& engine, const std::string& path, std::vector<std::string>& problems) {
  // A pointer, because the root is found inside the try block and used after it.
  GameObject* root = nullptr;
  try {
    root = &engine.templates().LoadOrThrow(path);
  } catch (const ContentError& error) {
    problems.push_back(error.what());
    return;
  }
  for (const Check& check : Checks()) check("template " + path, root->store(), problems);
  CheckForm(TemplateFile(path), root->store(), problems);
}

// Rewrites `file` in the dumper's form when it differs; true when it did.
bool Rewrite(const std::string& file, const std::function<const ObjectStore&()>& load) {
  // Loading comes first, so a file that cannot be read throws before anything is written. The
  // comparison is by text, stricter than CheckForm: a file that differs only in spacing passes
  // there but is rewritten here.
  const std::string text = Format(Dump(load()));
  if (ReadText(file) == text) return false;
  WriteFile(file, text);
  return true;
}

}  // namespace

bool SameContent(const Json& a, const Json& b) {
  // Numbers go first because an integer and a float have different JSON types and would fail the
  // type test below.
  if (a.is_number() && b.is_number()) return SameNumber(a, b);
  if (a.type() != b.type()) return false;
  if (a.is_object()) return SameObject(a, b);
  if (a.is_array()) {
    if (a.size() != b.size()) return false;
    // Unlike object keys, list items must match in order.
    for (size_t i = 0; i < a.size(); ++i)
      if (!SameContent(a[i], b[i])) return false;
    return true;
  }
  return a == b;
}

void AddCheck(Check check) { Checks().push_back(std::move(check)); }

std::vector<std::string> CheckAll() {
  Engine* engine = Engine::Current();
  // Returned as a problem, because an empty list means that all is well.
  if (!engine) return {"content checks need an engine"};
  std::vector<std::string> problems;
  const Listing listing = List();
  // Keeps a wrong content root from passing just because there was nothing to check.
  if (listing.scenes.empty() && listing.templates.empty()) problems.push_back(Root() + ": no content found");
  for (const std::string& name : listing.scenes) CheckScene(name, problems);
  for (const std::string& path : listing.templates) CheckTemplate(*engine, path, problems);
  return problems;
}

// Returns the files it rewrote. A file that fails goes to `problems`, if given, and the rest are
// still formatted. Without an engine it does nothing and returns an empty list.
std::vector<std::string> FormatAll(std::vector<std::string>* problems) {
  std::vector<std::string> changed;
  Engine* engine = Engine::Current();
  if (!engine) return changed;
  auto rewrite = [&](const std::string& file, const std::function<const ObjectStore&()>& load) {
    try {
      if (Rewrite(file, load)) changed.push_back(file);
    } catch (const ContentError& error) {
      if (problems) problems->push_back(error.what());
    }
  };
  const Listing listing = List();
  for (const std::string& name : listing.scenes) {
    // Lives outside the lambda because Rewrite dumps it through the returned reference after the
    // lambda has ended.
    Scene scene(name);
    rewrite(SceneFile(name), [&]() -> const ObjectStore& {
      ReadScene(name, scene);
      return scene;
    });
  }
  for (const std::string& path : listing.templates)
    rewrite(TemplateFile(path),
            [&]() -> const ObjectStore& { return engine->templates().LoadOrThrow(path).store(); });
  return changed;
}

}  // namespace engine::content
