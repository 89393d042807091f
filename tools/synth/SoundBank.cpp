/*
 * Synthesises a game's sound effects from layers of noise and sine tones. All pairs each name with
 * a function that builds the Signal only when it is called with a Noise; the list itself holds no
 * samples. A recipe takes its random values and its noise from that one generator in turn, so
 * adding, removing or reordering a draw changes the random parts that come after it. Small
 * mechanism sounds are mixed into a caller's Signal, while whole effects return a finished one,
 * usually set to a peak level and then faded out.
 */
#include "tools/synth/SoundBank.h"

#include <cmath>

namespace tr::synth {
namespace {

// ---- firearms ----

struct Shot {
  double length;     // seconds
  double crackHz;    // high-pass of the supersonic crack
  double bodyHz;     // low-pass of the muzzle blast
  double bodyDecay;  // seconds
  double thumpHz;    // start of the low sweep that gives weight
  double tailDecay;  // the range's echo
  float drive;
};

// Each layer is filtered on its own before mixing, so a cutoff touches that layer only. Drive
// follows the mix because its effect depends on the level it is fed; Normalise then sets the peak
// to 0.95, and the fade, which can only lower samples, goes last.
Signal Gunshot(Noise& n, const Shot& s) {
  Signal crack(s.length);
  crack.AddNoise(n, 1.f, 0.0, {0.0003, 0.006}).HighPass(s.crackHz);
  Signal body(s.length);
  body.AddNoise(n, 1.f, 0.0, {0.0008, s.bodyDecay}).LowPass(s.bodyHz);
  Signal tail(s.length);
  tail.AddNoise(n, 0.35f, 0.01, {0.02, s.tailDecay}).LowPass(900.0).LowPass(1400.0);
  Signal out(s.length);
  out.Add(crack, 0.0, 0.7f)
      .Add(body, 0.0, 1.4f)
      .Add(tail, 0.0, 1.f)
      .AddTone(s.thumpHz, 40.0, 0.08, 0.9f, 0.0, {0.001, 0.07})
      .Drive(s.drive)
      .Normalise(0.95f)
      .FadeOut(0.05);
  return out;
}

// The values are positional and must follow Shot's field order. Braces evaluate from left to
// right, so the random draws come in that order too. The same holds for Smg and Rifle.
Shot Pistol(Noise& n) {
  return {0.6,
          n.Range(2500, 3500),
          n.Range(2200, 3000),
          n.Range(0.025, 0.035),
          n.Range(140, 170),
          n.Range(0.12, 0.16),
          2.5f};
}
Shot Smg(Noise& n) {
  return {0.45,
          n.Range(3000, 4000),
          n.Range(2600, 3400),
          n.Range(0.018, 0.024),
          n.Range(160, 190),
          n.Range(0.08, 0.11),
          2.f};
}
Shot Rifle(Noise& n) {
  return {0.9,
          n.Range(1800, 2600),
          n.Range(1600, 2200),
          n.Range(0.04, 0.055),
          n.Range(110, 130),
          n.Range(0.2, 0.28),
          3.f};
}

// A silenced shot: the blast is muffled, the action's clack is what remains.
Signal Silenced(Noise& n, double bodyHz, double thumpHz, double length) {
  Signal out(length);
  Signal puff(length);
  puff.AddNoise(n, 1.f, 0.0, {0.002, 0.03}).LowPass(bodyHz).LowPass(bodyHz);
  Signal clack(length);
  clack.AddNoise(n, 1.f, 0.004, {0.0005, 0.006}).BandPass(3200.0, 2.0);
  Signal clack2(length);
  clack2.AddNoise(n, 1.f, 0.045, {0.0005, 0.008}).BandPass(2400.0, 2.5);
  out.Add(puff, 0.0, 1.5f).Add(clack, 0.0, 0.6f).Add(clack2, 0.0, 0.5f);
  out.AddTone(thumpHz, 50.0, 0.05, 0.5f, 0.0, {0.002, 0.04}).Normalise(0.8f).FadeOut(0.03);
  return out;
}

// A short metallic tick: the building block of every mechanism sound.
void Tick(Signal& s, Noise& n, double at, double hz, double q, float gain, double decay = 0.006) {
  // A scratch signal keeps the band-pass off the layers already in s. The start time is applied
  // inside t, so t is added at 0; adding it later would shift the tick twice.
  Signal t(s.Seconds());
  t.AddNoise(n, 1.f, at, {0.0004, decay}).BandPass(hz, q);
  s.Add(t, 0.0, gain);
}

// A scrape of metal on metal: band-passed noise that swells and fades.
void Scrape(Signal& s, Noise& n, double at, double length, double hz, float gain) {
  Signal t(s.Seconds());
  // The noise rises for 60% of length, then falls with a time constant of 30%. With 0.08 s it
  // peaks after 48 ms and is still at about 26% after 80 ms, so length is not a hard end.
  t.AddNoise(n, 1.f, at, {length * 0.6, length * 0.3}).BandPass(hz, 1.5);
  s.Add(t, 0.0, gain);
}

struct Action {
  double pitch;  // 1 for a pistol; larger guns sound lower
};

// Pitch divides the frequencies but not the times: at 1.3 the catch drops from 2600 to 2000 Hz and
// the clip stays 0.35 s long.
Signal MagOut(Noise& n, Action a) {
  Signal s(0.35);
  Tick(s, n, 0.0, 2600 / a.pitch, 3.0, 1.f);  // the catch
  Scrape(s, n, 0.01, 0.08, 1800 / a.pitch, 0.4f);
  Tick(s, n, 0.1, 900 / a.pitch, 2.0, 0.6f, 0.02);  // the magazine leaves the well
  s.AddTone(220 / a.pitch, 180 / a.pitch, 0.05, 0.15f, 0.1, {0.002, 0.05});
  // The chain yields a reference to the local s; the by-value return type copies the samples
  // before s is gone.
  return s.Normalise(0.8f).FadeOut(0.03);
}

Signal MagIn(Noise& n, Action a) {
  Signal s(0.4);
  Scrape(s, n, 0.0, 0.09, 1500 / a.pitch, 0.4f);
  Tick(s, n, 0.1, 2200 / a.pitch, 2.5, 1.f, 0.01);  // seated and latched
  Tick(s, n, 0.104, 700 / a.pitch, 1.5, 0.8f, 0.025);
  s.AddTone(260 / a.pitch, 160 / a.pitch, 0.04, 0.25f, 0.1, {0.001, 0.05});
  return s.Normalise(0.85f).FadeOut(0.03);
}

Signal Slider(Noise& n, Action a) {
  Signal s(0.5);
  Tick(s, n, 0.0, 2000 / a.pitch, 2.0, 0.7f);  // pulled back
  Scrape(s, n, 0.005, 0.12, 2400 / a.pitch, 0.35f);
  Tick(s, n, 0.2, 2800 / a.pitch, 3.0, 1.f, 0.008);  // released, slams home
  Tick(s, n, 0.203, 1100 / a.pitch, 1.8, 0.9f, 0.03);
  s.AddTone(300 / a.pitch, 170 / a.pitch, 0.04, 0.2f, 0.2, {0.001, 0.05});
  return s.Normalise(0.85f).FadeOut(0.04);
}

// ---- impacts ----

// Struck metal: inharmonic partials of a plate ringing out.
Signal Metal(Noise& n, double hz, double ring) {
  // Four time constants of the first partial, by when it is down to about 2%, plus 50 ms for the
  // fade: a ring of 0.35 gives 1.45 s.
  Signal s(ring * 4.0 + 0.05);
  Signal hit(s.Seconds());
  hit.AddNoise(n, 1.f, 0.0, {0.0003, 0.004}).HighPass(2000.0);
  s.Add(hit, 0.0, 0.6f);
  // The highest partial lies at 6.63 times hz, so hz has to stay below about 3300 to keep it under
  // half the sample rate. The loop bound below repeats this array's size.
  const double partials[] = {1.0, 2.32, 4.25, 6.63};
  for (size_t i = 0; i < 4; ++i)
    s.AddTone(hz * partials[i], hz * partials[i] * 0.995, ring, 0.5f / static_cast<float>(i + 1), 0.0,
              {0.0005, ring / (1.0 + 0.6 * static_cast<double>(i))});
  return s.Normalise(0.8f).FadeOut(0.05);
}

Signal Wood(Noise& n, double hz) {
  Signal s(0.25);
  Signal knock(0.25);
  knock.AddNoise(n, 1.f, 0.0, {0.0005, 0.025}).BandPass(hz, 3.0);
  s.Add(knock, 0.0, 1.f);
  s.AddTone(hz * 0.45, hz * 0.4, 0.03, 0.4f, 0.0, {0.001, 0.04});
  Tick(s, n, 0.0, 3000.0, 1.0, 0.2f, 0.003);
  return s.Normalise(0.8f).FadeOut(0.03);
}

Signal Glass(Noise& n) {
  Signal s(0.7);
  Signal shatter(0.7);
  shatter.AddNoise(n, 1.f, 0.0, {0.001, 0.06}).HighPass(2500.0);
  s.Add(shatter, 0.0, 0.8f);
  for (int i = 0; i < 9; ++i) {  // falling shards
    // Even a shard that starts at 0.35 s with the longest decay, 0.08 s, has fallen to about 1%
    // when the clip ends at 0.7 s.
    const double at = n.Range(0.0f, 0.35f);
    const double hz = n.Range(3000.f, 7500.f);
    s.AddTone(hz, hz, 0.0, n.Range(0.1f, 0.3f), at, {0.0005, n.Range(0.02f, 0.08f)});
  }
  return s.Normalise(0.75f).FadeOut(0.05);
}

// A bullet into something soft: a dull thud with a little grit.
Signal Thud(Noise& n, double hz) {
  Signal s(0.3);
  Signal body(0.3);
  body.AddNoise(n, 1.f, 0.0, {0.0008, 0.03}).LowPass(hz).LowPass(hz * 1.5);
  s.Add(body, 0.0, 1.f);
  s.AddTone(140.0, 55.0, 0.06, 0.6f, 0.0, {0.001, 0.05});
  Signal grit(0.3);
  grit.AddNoise(n, 1.f, 0.01, {0.005, 0.04}).BandPass(2500.0, 1.0);
  s.Add(grit, 0.0, 0.15f);
  return s.Normalise(0.8f).FadeOut(0.03);
}

// ---- interface ----

Signal Blip(double f0, double f1, double length, float amplitude) {
  // There is no Normalise here, so amplitude sets the final level. The octave above adds at most a
  // fifth: 0.6 stays within 0.72 and is not clipped.
  Signal s(length);
  s.AddTone(f0, f1, length * 0.6, amplitude, 0.0, {0.002, length * 0.25});
  s.AddTone(f0 * 2.0, f1 * 2.0, length * 0.6, amplitude * 0.2f, 0.0, {0.002, length * 0.15});
  return s.FadeOut(0.01);
}

Signal Chime(const std::vector<double>& notes, double step, double ring) {
  // Room for every note's step plus three ring times: four notes with step 0.1 and ring 0.18 last
  // 0.94 s. The notes ring over each other, so the sum is normalised at the end.
  Signal s(step * static_cast<double>(notes.size()) + ring * 3.0);
  for (size_t i = 0; i < notes.size(); ++i) {
    const double at = step * static_cast<double>(i);
    s.AddTone(notes[i], notes[i], 0.0, 0.5f, at, {0.003, ring});
    s.AddTone(notes[i] * 2.0, notes[i] * 2.0, 0.0, 0.12f, at, {0.003, ring * 0.5});
    s.AddTone(notes[i] * 3.0, notes[i] * 3.0, 0.0, 0.05f, at, {0.003, ring * 0.3});
  }
  return s.Normalise(0.7f).FadeOut(0.05);
}

// Room tone of an indoor range: a low rumble and a ventilation hiss that swells slowly.
Signal Ambience(Noise& n) {
  const double length = 9.0, fold = 1.0;  // loops at 8 s
  Signal rumble(length);
  // Zero attack and a huge decay hold the gain at 1 from the first sample, so the level is the
  // same on both sides of the loop's seam.
  rumble.AddNoise(n, 1.f, 0.0, {0.0, 1e9}).LowPass(120.0).LowPass(120.0);
  Signal air(length);
  air.AddNoise(n, 1.f, 0.0, {0.0, 1e9}).BandPass(700.0, 0.7).Tremolo(0.25, 0.5f);  // 2 swells per loop
  Signal s(length);
  s.Add(rumble, 0.0, 3.f).Add(air, 0.0, 0.25f).AddTone(100.0, 100.0, 0.0, 0.02f, 0.0, {0.0, 1e9});
  // The fold leaves 8 s, which holds 800 whole cycles of the 100 Hz tone and two of the tremolo,
  // so both line up at the seam; a change to length or fold has to keep that. A FadeOut here would
  // put a gap into each loop.
  return s.MakeLoop(fold).Normalise(0.25f);
}

}  // namespace

std::uint64_t SoundBank::SeedOf(const std::string& name) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  // Bytes are taken as unsigned, so a character above 127 hashes the same whether or not plain
  // char is signed.
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::vector<SoundBank::Entry> SoundBank::All() {
  std::vector<Entry> bank;
  auto add = [&](std::string name, std::function<Signal(Noise&)> make) {
    bank.push_back({std::move(name), std::move(make)});
  };

  // Shots by weapon index + 1: three pistols, two submachine guns, three rifles.
  for (int i = 1; i <= 8; ++i) {
    add("wp_0" + std::to_string(i) + "_shot", [i](Noise& n) {
      // The Shot is drawn as an argument, before Gunshot takes noise for its layers. The index is
      // captured by copy, as the loop is over when this runs.
      return Gunshot(n, i <= 3 ? Pistol(n) : i <= 5 ? Smg(n) : Rifle(n));
    });
  }
  add("pist_silencer", [](Noise& n) { return Silenced(n, 900.0, 150.0, 0.3); });
  add("smg_silencer", [](Noise& n) { return Silenced(n, 1100.0, 170.0, 0.25); });
  add("rif_silencer", [](Noise& n) { return Silenced(n, 750.0, 120.0, 0.4); });

  const std::pair<const char*, Action> kinds[] = {{"pist", {1.0}}, {"smg", {1.15}}, {"rif", {1.3}}};
  for (const auto& [prefix, action] : kinds) {
    // Each function keeps its own copy of the action, since kinds is a local that is gone once All
    // returns.
    add(std::string(prefix) + "_magout", [a = action](Noise& n) { return MagOut(n, a); });
    add(std::string(prefix) + "_magin", [a = action](Noise& n) { return MagIn(n, a); });
    add(std::string(prefix) + "_slider", [a = action](Noise& n) { return Slider(n, a); });
  }

  // Dry fire: the hammer falls on an empty chamber.
  add("atch_mag_empty", [](Noise& n) {
    Signal s(0.12);
    Tick(s, n, 0.0, 3500.0, 3.0, 1.f, 0.004);
    Tick(s, n, 0.002, 1400.0, 2.0, 0.5f, 0.01);
    return s.Normalise(0.7f).FadeOut(0.02);
  });
  // A part fitted on the workbench, and one taken off.
  add("atch_mount_01", [](Noise& n) {
    Signal s(0.35);
    Scrape(s, n, 0.0, 0.06, 1800.0, 0.3f);
    Tick(s, n, 0.07, 2600.0, 3.0, 0.8f);
    Tick(s, n, 0.11, 3100.0, 3.0, 1.f);
    s.AddTone(2400.0, 2380.0, 0.1, 0.08f, 0.11, {0.001, 0.06});
    return s.Normalise(0.75f).FadeOut(0.03);
  });
  add("atch_mount_02", [](Noise& n) {
    Signal s(0.3);
    Tick(s, n, 0.0, 2200.0, 3.0, 1.f);
    Scrape(s, n, 0.02, 0.07, 1400.0, 0.35f);
    Tick(s, n, 0.12, 1600.0, 2.0, 0.5f, 0.012);
    return s.Normalise(0.7f).FadeOut(0.03);
  });

  add("impact_01", [](Noise& n) { return Thud(n, 700.0); });
  add("impact_02", [](Noise& n) { return Thud(n, 850.0); });
  add("impact_03", [](Noise& n) { return Thud(n, 600.0); });
  add("impact_glass_02", [](Noise& n) { return Glass(n); });
  add("impact_glass_03", [](Noise& n) { return Glass(n); });
  add("impact_metal_01", [](Noise& n) { return Metal(n, 620.0, 0.35); });
  add("impact_metal_02", [](Noise& n) { return Metal(n, 780.0, 0.3); });
  add("impact_metal_03", [](Noise& n) { return Metal(n, 950.0, 0.25); });
  add("impact_wood_01", [](Noise& n) { return Wood(n, 520.0); });
  add("impact_wood_02", [](Noise& n) { return Wood(n, 640.0); });
  add("impact_wood_03", [](Noise& n) { return Wood(n, 430.0); });

  add("click", [](Noise&) { return Blip(1800.0, 1500.0, 0.06, 0.6f); });
  add("back", [](Noise&) { return Blip(900.0, 520.0, 0.12, 0.55f); });
  add("choose", [](Noise&) { return Blip(620.0, 1240.0, 0.15, 0.55f); });
  add("but_buy", [](Noise&) { return Chime({1318.5, 1760.0}, 0.07, 0.12); });
  add("quest_complete", [](Noise&) { return Chime({523.25, 659.25, 783.99, 1046.5}, 0.1, 0.18); });
  add("fon", [](Noise& n) { return Ambience(n); });

  // Not asked for by name yet; kept for effects that want them.
  add("hammer_cock", [](Noise& n) {
    Signal s(0.15);
    Tick(s, n, 0.0, 2400.0, 3.0, 0.7f);
    Tick(s, n, 0.05, 3000.0, 3.5, 1.f, 0.005);
    return s.Normalise(0.7f).FadeOut(0.02);
  });
  add("shell_drop", [](Noise& n) {
    Signal s(0.6);
    // The gaps shrink from 160 to 40 ms and each ping has 0.6 times the gain of the one before, so
    // the fifth has about 0.13. A ping lasts 0.25 s, so the last one is cut off at 0.6 s, under
    // the fade.
    const double bounces[] = {0.0, 0.16, 0.27, 0.34, 0.38};
    float gain = 1.f;
    for (double at : bounces) {
      Signal ping = Metal(n, 2900.0, 0.05);
      s.Add(ping, at, gain);
      gain *= 0.6f;
    }
    return s.Normalise(0.6f).FadeOut(0.03);
  });
  add("impact_can", [](Noise& n) { return Metal(n, 1500.0, 0.12); });
  add("coin", [](Noise&) { return Chime({1975.5, 2637.0}, 0.05, 0.1); });
  return bank;
}

}  // namespace tr::synth
