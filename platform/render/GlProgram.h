#pragma once
// GlProgram: a linked OpenGL shader program made from a vertex and a fragment
// shader body. The body is written once, for OpenGL 3.3 core and OpenGL ES 3.0
// alike; the version line (and the ES precision) is prefixed for the context.

#include <cstddef>
#include <string>
#include <string_view>

#include <epoxy/gl.h>

class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; on failure returns false and error holds the driver's log.
  bool Build(std::string_view vertexBody, std::string_view fragmentBody, std::string& error);
  [[nodiscard]] GLuint id() const { return program_; }
  [[nodiscard]] GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

  // The first line of every shader for the current context.
  static std::string VersionHeader();

 private:
  static GLuint Compile(GLenum kind, std::string_view body, std::string& error);

  GLuint program_ = 0;
};

// A byte offset into the bound buffer, in the pointer form GL's attribute calls take.
inline void* ByteOffset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }
