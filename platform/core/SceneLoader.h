#pragma once
// Reads scene files (*.scene.json) and object template files (*.object.json).
//
// A scene file is {"objects": [object, ...]}; a template file is one object.
// An object is
//   {"name": "Gold", "tag": "Untagged", "layer": 0 or "Obstacle", "active": true,
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees) or [x, y, z, w],
//    "scale": [x, y, z],
//    "components": [{"class": "Image", "enabled": true, "<field>": value, ...}],
//    "children": [object, ...]}
// or an instance of a template, {"template": "templates/Door.object.json", ...}
// whose other keys override the clone's (components named there are found on the
// clone's root by class and have their fields set, else added).
// References inside the file are paths from a root object ("Canvas/GamePanel/Gold";
// in a template also relative to its root, "Hp"); assets are "asset:<path>".
//
// Loading runs in two passes (build every object, then set fields) inside one
// runtime batch, so nothing wakes before the file is wired. Any error is written
// to the console as "<file>: at <place>: <message>" and loads nothing from it.

#include <string>
#include <vector>

#include "platform/core/ClassRegistry.h"

class GameObject;
class Transform;

class SceneLoader {
 public:
  // Roots of a scene file loaded into a scene, or nullopt after an error.
  static std::optional<std::vector<GameObject*>> LoadScene(const Json& file, const std::string& fileName,
                                                           int sceneHandle);
  // Root of a template (in the templates scene), or nullptr after an error.
  static GameObject* LoadTemplate(const Json& file, const std::string& fileName);
  // Parses text as JSON; writes the error with its line and column on failure.
  static std::optional<Json> Parse(const std::string& text, const std::string& fileName);
  static void ReportError(const std::string& fileName, const DataError& error);
};
