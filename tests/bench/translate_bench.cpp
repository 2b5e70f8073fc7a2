// Micro-benchmarks of the line translation: the keyword tokeniser (with the
// plain tokeniser it replaced beside it), the line encoder and the number
// literals, on lines of the kinds real listings hold.  Each reports bytes
// of line text per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/keywords.h"
#include "core/tokens.h"
#include "translate/encode.h"
#include "translate/numbers.h"
#include "translate/reference_tokeniser.h"
#include "translate/line_stages.h"
#include "translate/tokenise.h"

namespace {

// Repeats pieces, separated by sep, up to exactly length characters.
std::string filled(const std::vector<std::string>& pieces, const std::string& sep, std::size_t length) {
  std::string s;
  for (std::size_t i = 0; s.size() < length; ++i) s += (i ? sep : "") + pieces[i % pieces.size()];
  s.resize(length);
  return s;
}

// The line texts, by the index that the benchmarks take as their argument.
const std::vector<std::string>& lines() {
  static const std::vector<std::string> all = {
      // 0: a short statement
      "PRINT AT 10,5;\"Hi\": GO TO 100",
      // 1: a short line of several statements
      "IF x<>y AND INKEY$=\"q\" THEN LET a=a+1: GO SUB 9000: BEEP .1,12",
      // 2: a long DATA line, as long as its numbers' hidden forms let it be
      "DATA " + filled({"23296", "-4", "1.5", "65536", ".25", "1e3", "255", "0"}, ",", 1500),
      // 3: a long REM line
      "REM " + filled({"the", "board", "is", "drawn", "here:", "PRINT", "GO", "TO", "loop"}, " ", 2025),
      // 4: 2029 characters of statements
      filled({"PRINT AT y,x;INK 2;\"*\"", "LET s=s+INT (RND*10)", "FOR i=1 TO 10 STEP 2", "NEXT i",
              "POKE 23606,BIN 10101010", "IF s>=100 THEN GO TO 500"},
             ": ", 2029),
      // 5: strings, which hide the keywords in them
      filled({"PRINT \"go to the door and print the map\"", "LET a$=\"val$ of chr$ and str$\""}, ": ", 1000),
  };
  return all;
}

const char* const names[] = {"short", "statements", "data", "rem", "2029", "strings"};

// The line context the benchmarks work in.
quorvane::line_context& context() {
  static auto ctx = std::make_unique<quorvane::line_context>();
  return *ctx;
}

// Puts a line into buf as the converter does: a space in byte 0, the text
// from byte 1.
void put_line(const std::string& text) { quorvane::load_line(context(), text); }

template <std::size_t (*tokenise)(quorvane::line_context&, std::size_t)>
void tokeniser(benchmark::State& state) {
  const std::string& text = lines()[state.range(0)];
  for (auto _ : state) {
    put_line(text);
    benchmark::DoNotOptimize(tokenise(context(), 1));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel(names[state.range(0)]);
}

void BM_tokenise_keywords(benchmark::State& state) { tokeniser<quorvane::tokenise_keywords>(state); }
void BM_reference_tokeniser(benchmark::State& state) { tokeniser<reference::tokenise_keywords>(state); }
BENCHMARK(BM_tokenise_keywords)->DenseRange(0, 5);
BENCHMARK(BM_reference_tokeniser)->DenseRange(0, 5);

// The encoder on the line as the tokeniser and the converter leave it.
void BM_encode_line(benchmark::State& state) {
  const std::string& text = lines()[state.range(0)];
  put_line(text);
  auto& ctx = context();
  std::size_t rem = quorvane::tokenise_keywords(ctx, 1);
  if (rem != quorvane::no_rem) ctx.buf[rem] = quorvane::tok::rem;
  const auto tokenised = ctx.buf;
  for (auto _ : state) {
    std::memcpy(ctx.buf.data(), tokenised.data(), text.size() + 2);
    benchmark::DoNotOptimize(quorvane::encode_line(ctx, 1));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel(names[state.range(0)]);
}
BENCHMARK(BM_encode_line)->DenseRange(0, 5);

// One number literal, from its text to its 5-byte form.
void BM_encode_number(benchmark::State& state) {
  static const char* const numbers[] = {"10", "65535", "3.14159", "1e-5", "4294967295"};
  const std::string text = numbers[state.range(0)];
  put_line(text);
  for (auto _ : state) {
    std::size_t rp = 1, wp = 0;
    quorvane::encode_number(context(), rp, wp, rp);
    benchmark::DoNotOptimize(wp);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
  state.SetLabel(text);
}
BENCHMARK(BM_encode_number)->DenseRange(0, 4);

// The conversion of values alone: small integers and floating forms.
void BM_dbl2spec(benchmark::State& state) {
  static const double values[] = {0, 10, 65535, 65536, 0.1, 3.14159, 1e-30, 1.7e38, 4294967295.0, -123.456};
  for (auto _ : state)
    for (double v : values) {
      int exponent = 0;
      std::uint32_t mantissa = 0;
      benchmark::DoNotOptimize(quorvane::float_form(v, exponent, mantissa));
      benchmark::DoNotOptimize(mantissa);
    }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * std::size(values) * sizeof(double)));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * std::size(values)));
  state.SetLabel("10 values a call");
}
BENCHMARK(BM_dbl2spec);

}  // namespace
