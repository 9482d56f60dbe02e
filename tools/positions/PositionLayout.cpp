/*
 * Makes the lists of platforms, coins and floating objects from a seed, and checks such lists
 * whether new or read from disk. MakeLayout draws the gaps, scales them to the loop, sets each
 * deck above the ground and raises decks until a flight reaches them; coins and floats are then
 * placed along the flight found. All draws come from one generator, so changing their number or
 * order changes everything after them. CheckLists needs the lists alone, while CheckPlatform and
 * CheckClear also need the terrain.
 */
#include "positions/PositionLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "positions/TerrainProfile.h"
#include "core/GameVars.h"
#include "world/PositionListText.h"

namespace tools {

namespace {

// splitmix64: a generator whose output we define ourselves, so the lists never depend on a
// library's distributions.
class Random {
 public:
  explicit Random(uint64_t seed) : state_(seed) {}
  // The state moves on by a wrapping addition and the rest only mixes a copy of it. Changing any
  // constant or shift changes every layout.
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53: the result is
  // at least 0 and below 1.
  double Unit() { return static_cast<double>(Next() >> 11) * (1.0 / 9007199254740992.0); }
  // Narrowing to float can round a draw just below 1 up to 1, so hi itself is possible.
  float Range(float lo, float hi) { return lo + static_cast<float>(Unit()) * (hi - lo); }

 private:
  uint64_t state_;
};

// Sixteenths are exact in single precision and in decimal text.
float Round16(float v) { return std::round(v * 16.0f) / 16.0f; }
// For heights that must not drop below a minimum: 3.01 becomes 3.0625, where rounding to the
// nearest would give 3.0.
float Ceil16(float v) { return std::ceil(v * 16.0f) / 16.0f; }

// The lowest height allowed for a deck at x. A deck's position is its top, so the thickness is
// added to the highest ground under the widened footprint.
float DeckFloor(const LayoutSettings& s, const FlightModel& m, const TerrainProfile& terrain, float x) {
  const float reach = m.DeckHalfWidth + s.FootprintMargin;
  return terrain.MaxOver(x - reach, x + reach) + m.DeckThickness + s.MinClearance;
}

bool InsideADeck(const FlightModel& m, const glm::vec3& deck, const glm::vec3& p, float radius) {
  return std::abs(p.x - deck.x) < m.DeckHalfWidth + radius && p.y > deck.y - m.DeckThickness - radius &&
         p.y < deck.y + radius;
}

// Coins at the top of a flight, a lander's half height above its bottom.
void AddCoins(const LayoutSettings& s, const FlightModel& m, const glm::vec3& from, const glm::vec3& to,
              const Flight& flight, std::vector<glm::vec3>& coins) {
  size_t apex = 0;
  for (size_t k = 0; k < flight.Path.size(); ++k) {
    if (flight.Path[k].Position.y > flight.Path[apex].Position.y) apex = k;
  }
  // About 1.6 units apart along the path.
  const float speed = std::max(glm::length(flight.Path[apex].Velocity), 1.0f);
  // Turns the distance into path steps: at speed 4 a step covers 0.08, so coins are about 20 steps
  // apart. The minimum speed of 1 avoids a division by zero and limits the spacing to about 80
  // steps.
  const auto spacing = static_cast<size_t>(std::max(1.0f, 1.6f / (speed * m.Step)));
  for (int j = -1; j <= 1; ++j) {
    // Signed, because the coin before the apex may fall before the start of the path; the next
    // line drops it.
    const auto at = static_cast<ptrdiff_t>(apex) + j * static_cast<ptrdiff_t>(spacing);
    if (at <= 0 || at >= static_cast<ptrdiff_t>(flight.Path.size())) continue;
    const glm::vec2 p = glm::vec2(from) + flight.Path[static_cast<size_t>(at)].Position;
    const glm::vec3 coin(Round16(p.x), Round16(p.y + m.LanderHeight * 0.5f), 0.0f);
    // Half a unit more than CheckLists asks for, so coins placed here pass that check with room to
    // spare.
    if (InsideADeck(m, from, coin, s.CoinRadius + 0.5f) || InsideADeck(m, to, coin, s.CoinRadius + 0.5f)) continue;
    // Coins must rise strictly in x, as CheckLists demands. One that rounds to the same x as the
    // last, or lies behind it, is dropped.
    if (!coins.empty() && coin.x <= coins.back().x) continue;
    coins.push_back(coin);
  }
}

// A floating object under the middle of a flight, clear of it, the terrain and the decks.
void AddFloat(const LayoutSettings& s, const FlightModel& m, const TerrainProfile& terrain, const glm::vec3& from,
              const glm::vec3& to, const Flight& flight, std::vector<glm::vec3>& floats) {
  const float midX = (from.x + to.x) * 0.5f;
  // Becomes the lowest point of the lander's bottom wherever it passes over the object's width. If
  // it keeps this start value, no path point came near the middle and nothing is placed.
  float pathY = 1e9f;
  for (const auto& point : flight.Path) {
    const float x = from.x + point.Position.x;
    if (std::abs(x - midX) < s.FloatRadius + m.LanderHalfWidth) pathY = std::min(pathY, from.y + point.Position.y);
  }
  if (pathY > 1e8f) return;
  // Rounded down, so rounding can only widen the 0.4 kept below the flight.
  const glm::vec3 f(Round16(midX), std::floor((pathY - s.FloatRadius - 0.4f) * 16.0f) / 16.0f, 0.0f);
  const float ground = terrain.MaxOver(f.x - s.FloatRadius, f.x + s.FloatRadius);
  if (f.y - s.FloatRadius < ground + 0.6f) return;
  if (InsideADeck(m, from, f, s.FloatRadius + 0.5f) || InsideADeck(m, to, f, s.FloatRadius + 0.5f)) return;
  floats.push_back(f);
}

}  // namespace

Layout MakeLayout(const LayoutSettings& s, const FlightPlanner& planner, const TerrainProfile& terrain,
                  std::string& error) {
  const FlightModel& m = planner.Model();
  Random random(s.Seed);
  const int n = s.PlatformCount;

  // n platforms have n - 1 gaps; gap i lies between platforms i and i + 1, counted from zero.
  std::vector<double> gaps(static_cast<size_t>(n - 1));
  double total = 0.0;
  for (int i = 0; i < n - 1; ++i) {
    gaps[static_cast<size_t>(i)] =
        i < s.EasyGaps ? random.Range(s.EasyGapMin, s.EasyGapMax) : random.Range(s.MinGap, s.MaxGap);
    total += gaps[static_cast<size_t>(i)];
  }
  // Stretches or shrinks all gaps alike so that together they span exactly from FirstX to LastX.
  const double scale = (s.LastX - s.FirstX) / total;

  Layout layout;
  double along = s.FirstX;
  for (int i = 0; i < n; ++i) {
    if (i > 0) along += gaps[static_cast<size_t>(i - 1)] * scale;
    // The last platform takes LastX itself, free of the rounding gathered in the sum.
    const auto x = static_cast<float>(i == n - 1 ? s.LastX : along);
    // The ground is measured at the rounded x, where the deck will really stand, and the height is
    // rounded up so the clearance is kept.
    const float y = Ceil16(DeckFloor(s, m, terrain, Round16(x)) + random.Range(0.0f, s.MaxClearance - s.MinClearance));
    layout.Platforms.emplace_back(Round16(x), y, 0.0f);
  }

  for (int i = 0; i + 1 < n; ++i) {
    const glm::vec3 from = layout.Platforms[static_cast<size_t>(i)];
    // A reference, so a raise stays in the layout and the next flight starts from the raised deck.
    glm::vec3& to = layout.Platforms[static_cast<size_t>(i + 1)];
    std::optional<Flight> flight;
    // A deck out of reach is raised until some flight lands on it.
    for (int raise = 0; raise <= 24 && !flight; ++raise) {
      // At most 24 raises, 12 units in all. Half a unit is eight sixteenths, so the height stays
      // on the grid.
      if (raise > 0) to.y += 0.5f;
      flight = planner.Find(from, to, terrain);
    }
    if (!flight) {
      error = "No flight from platform " + std::to_string(i + 1) + " to " + std::to_string(i + 2);
      return {};
    }
    // Both draws are made for every gap, whether or not anything is placed, so an object dropped
    // for lack of room does not shift later draws.
    if (random.Unit() < s.CoinShare) AddCoins(s, m, from, to, *flight, layout.Coins);
    if (random.Unit() < s.FloatShare) AddFloat(s, m, terrain, from, to, *flight, layout.Floats);
  }
  return layout;
}

std::vector<std::string> CheckLists(const LayoutSettings& s, const FlightModel& m, const Layout& layout) {
  std::vector<std::string> problems;
  const auto& p = layout.Platforms;
  const auto where = [](const char* what, size_t i) { return std::string(what) + " " + std::to_string(i + 1) + ": "; };
  // With the wrong count nothing else is checked, as the later messages would name the wrong
  // platforms.
  if (static_cast<int>(p.size()) != s.PlatformCount) {
    problems.push_back("there are " + std::to_string(p.size()) + " platforms, not " + std::to_string(s.PlatformCount));
    return problems;
  }
  // Written as a negated comparison, here and below, so that a NaN counts as a problem too.
  if (!(p.front().x > static_cast<float>(GameVars::LoopStart))) problems.push_back("platform 1 lies before the loop");
  // A lander resting past the loop's end would wrap while it rests.
  if (!(p.back().x + m.DeckHalfWidth < static_cast<float>(GameVars::LoopEnd) - 25.0f)) {
    problems.push_back("the last platform lies too close to the loop's end");
  }
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i].z != 0.0f) problems.push_back(where("platform", i) + "not in the game plane");
    // Zero is what the game answers for a platform that does not exist.
    if (!(p[i].y > 0.0f) || p[i].y > m.Ceiling - 2.0f * m.LanderHeight) problems.push_back(where("platform", i) + "height");
    if (i == 0) continue;
    const float gap = p[i].x - p[i - 1].x;
    if (!(gap > 0.0f)) problems.push_back(where("platform", i) + "not after the one before");
    // The 0.1 allows for rounding, which moves each end by up to 1/32 and so a gap by up to 1/16,
    // and for a little of the scaling.
    if (gap < s.MinGap - 0.1f || gap > s.MaxGap + 0.1f) problems.push_back(where("platform", i) + "gap " + std::to_string(gap));
  }
  const auto checkObjects = [&](const char* what, const std::vector<glm::vec3>& list, float radius) {
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].z != 0.0f) problems.push_back(where(what, i) + "not in the game plane");
      if (i > 0 && !(list[i].x > list[i - 1].x)) problems.push_back(where(what, i) + "not after the one before");
      if (!(list[i].y > radius) || list[i].y > m.Ceiling) problems.push_back(where(what, i) + "height");
      // The nearest platforms around it.
      auto next = std::lower_bound(p.begin(), p.end(), list[i].x, [](const glm::vec3& a, float x) { return a.x < x; });
      // Looks at the first platform not left of the object and the one before it. With platforms
      // at 0, 13 and 26, an object at 14 is tested against 13 and 26. Past the last platform only
      // that one is tested.
      for (auto it = next == p.begin() ? next : next - 1; it != p.end() && it <= next; ++it) {
        if (InsideADeck(m, *it, list[i], radius)) problems.push_back(where(what, i) + "inside a platform");
      }
    }
  };
  checkObjects("coin", layout.Coins, s.CoinRadius);
  checkObjects("floating object", layout.Floats, s.FloatRadius);
  return problems;
}

// The stretch of x that matters for platform i, from the one before it and with 4 units to spare
// at both ends: platforms at 100 and 113 give 96 to 117. The first platform has none before it and
// uses its own x twice.
std::pair<float, float> CheckedStretch(const std::vector<glm::vec3>& platforms, size_t i) {
  const float from = platforms[i > 0 ? i - 1 : i].x;
  return {from - 4.0f, platforms[i].x + 4.0f};
}

std::vector<std::string> CheckPlatform(const LayoutSettings& s, const FlightPlanner& planner,
                                       const TerrainProfile& terrain, const std::vector<glm::vec3>& platforms, size_t i) {
  std::vector<std::string> problems;
  const FlightModel& m = planner.Model();
  const std::string where = "platform " + std::to_string(i + 1) + ": ";
  const glm::vec3& p = platforms[i];
  const float reach = m.DeckHalfWidth + s.FootprintMargin;
  // Returned alone, since neither the air nor the flight can be judged without ground heights.
  if (!terrain.Covers(p.x - reach, p.x + reach)) return {where + "no terrain was built under it"};
  const float air = p.y - m.DeckThickness - terrain.MaxOver(p.x - reach, p.x + reach);
  // The small tolerance absorbs float error in taking apart the sum that DeckFloor put together.
  if (air < s.MinClearance - 1e-3f) problems.push_back(where + "inside the terrain (" + std::to_string(air) + " of air)");
  // Searches for the flight afresh, so lists read from disk are held to the same rule as new ones.
  if (i > 0 && !planner.Find(platforms[i - 1], p, terrain)) problems.push_back(where + "out of reach of the one before");
  return problems;
}

std::vector<std::string> CheckClear(const char* what, float radius, const TerrainProfile& terrain,
                                    const std::vector<glm::vec3>& points, size_t i) {
  const glm::vec3& p = points[i];
  // A point over a stretch where no terrain was built is not judged and gives no problem.
  if (!terrain.Covers(p.x - radius, p.x + radius)) return {};
  // Just touching the ground counts as inside.
  if (p.y - radius > terrain.MaxOver(p.x - radius, p.x + radius)) return {};
  return {std::string(what) + " " + std::to_string(i + 1) + ": inside the terrain"};
}

std::string ToJson(const std::vector<glm::vec3>& points) {
  std::ostringstream out;
  // The number format of the compact form, so both files write a value with the same digits.
  const auto number = PositionListText::Number;
  out << "{\"Values\": [\n";
  for (size_t i = 0; i < points.size(); ++i) {
    out << "{\"Position\": [" << number(points[i].x) << ", " << number(points[i].y) << ", " << number(points[i].z)
        << "], \"Enabled\": true}" << (i + 1 < points.size() ? ",\n" : "\n");
  }
  out << "]}\n";
  return out.str();
}

// Sets error on failure and leaves it alone otherwise. Whatever was read before the failure is
// still returned, so callers must look at error before they use the points.
std::vector<glm::vec3> FromJson(const std::string& text, std::string& error) {
  std::vector<glm::vec3> out;
  try {
    const auto json = nlohmann::json::parse(text);
    for (const auto& value : json.at("Values")) {
      const auto& p = value.at("Position");
      // A value without "Enabled" counts as not enabled. Reading goes on, but the error makes the
      // caller refuse the list.
      if (!value.value("Enabled", false)) error = "a value is not enabled";
      out.emplace_back(p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>());
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  return out;
}

}  // namespace tools
