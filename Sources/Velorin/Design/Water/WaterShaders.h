#pragma once
// The water's GPU program as source text, compiled when the view first gets
// an OpenGL context (GLSL 3.30 core). One vertex stage draws a single
// triangle over the whole target; the step stage advances the height field by
// one simulation step; the draw stage shades the field over the lit floor.
//
// Coordinates: every stage works in the design's `uv`, (0, 0) at the top-left
// and (1, 1) at the bottom-right. OpenGL's textures start at the bottom-left,
// so the height field is only ever read through `field()`, which flips y; a
// step then writes each cell where the next step reads it, and the field
// never flips.
//
// The floor is smooth (soft patches drifting over a minute, bands with soft
// seams), so it is rendered once per frame into a small texture by its own
// stage, over the view and a margin around it, and the draw stage samples it
// for both the refracted colour and each subpixel cell's colour. The draw
// stage that evaluates the floor itself, twice per pixel, is kept as the
// reference that tests and the benchmark compare against.

#include <string>

namespace velorin::water_shaders {

// How far the floor texture reaches past each edge of the view, in uv: the
// per-cell colour may be read 0.18 of the view away (the clamped lens shift)
// and half a 15-point cell further; refraction reaches less far on any real
// wave. Beyond it the texture's edge stands in.
inline constexpr double floorMargin = 0.2;

const std::string& vertex();  // waterVertex
const std::string& step();    // waterStep
const std::string& draw();    // waterDraw, reading the floor from its texture
// waterDraw over a flat surface (every height 0): the same picture as draw()
// on a flat field, without reading it. A field stays flat until a finger
// touches it, so an untouched window's water draws with this.
const std::string& flatDraw();
const std::string& floor();  // waterFloor, with stripes and floorColor

// waterDraw evaluating floorColor itself for every pixel: the reference.
const std::string& referenceDraw();

}  // namespace velorin::water_shaders
