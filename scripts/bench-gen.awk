# Generates benchmark listings for scripts/bench.  Deterministic for a given
# awk and seed.  Variables (-v):
#   kind=program  varied program lines; mode=num (numbered) or mode=lab
#                 (labels mode: most lines define a label, most refer back
#                 to one); n=lines
#   kind=short    n short lines (a 2- or 3-byte body each), numbered 1..n
#   kind=comments about bytes= bytes, mostly comment lines, with a program
#                 of 400 numbered lines spread among them
BEGIN {
  srand(seed == "" ? 9 : seed)
  if (kind == "program") program()
  else if (kind == "short") short_lines()
  else if (kind == "comments") comments()
  else { print "bench-gen.awk: unknown kind " kind > "/dev/stderr"; exit 2 }
}

function r(k) { return int(rand() * k) }
function pick(list,   a, m) { m = split(list, a, "|"); return a[1 + r(m)] }

function number(   k) {
  k = r(8)
  if (k == 0) return r(10)
  if (k == 1) return r(256)
  if (k == 2) return r(65536)
  if (k == 3) return 100000 + r(900000)
  if (k == 4) return r(100) "." r(100)
  if (k == 5) return "." r(1000)
  if (k == 6) return r(10) "e" (r(2) ? "-" : "") r(30)
  return "-" r(1000)
}
function var() { return pick("a|b|c|x|y|i|j|n|s|t") }
function svar() { return pick("a$|b$|n$|t$") }
function expr(   k) {
  k = r(6)
  if (k == 0) return number()
  if (k == 1) return var() "+" number()
  if (k == 2) return var() "*" var() "-" number()
  if (k == 3) return "INT (" var() "/" number() ")"
  if (k == 4) return "SQR " var() "+ABS " var()
  return "PEEK " (23296 + r(256))
}
# A line number to jump to: a label defined earlier in labels mode, an
# arbitrary line otherwise.
function target() {
  if (mode == "lab") { refs++; return "@L" r(labels) }
  return 2 * (1 + r(4000))
}
function text(   k) {
  k = r(6)
  if (k == 0) return "Score: "
  if (k == 1) return "Press any key"
  if (k == 2) return "go to the \"door\""
  if (k == 3) return "\\a\\b\\::\\#2ink\\1paper\\|inverse"
  if (k == 4) return "rem is not a comment here"
  return "x"
}
function statement(   k, v) {
  k = r(24)
  can_ref = mode != "lab" || labels > 0
  if (k == 0) return "PRINT AT " r(22) "," r(32) ";\"" text() "\";" var()
  if (k == 1) return "LET " var() "=" expr()
  if (k == 2 && can_ref) return "IF " var() "<>" var() " AND " var() ">=" number() " THEN GO TO " target()
  if (k == 3) { v = var(); return "FOR " v "=1 TO " number() " STEP " (1 + r(3)) }
  if (k == 4) return "NEXT " var()
  if (k == 5 && can_ref) return "GO SUB " target()
  if (k == 6) return "RETURN"
  if (k == 7) return "POKE " (23296 + r(256)) ",BIN " (r(2) ? "10110011" : "0x" sprintf("%02x", r(256)))
  if (k == 8) return "BEEP ." r(100) "," (r(48) - 24)
  if (k == 9) return "INK " r(8) ": PAPER " r(8) ": BORDER " r(8)
  if (k == 10) return "PLOT " r(256) "," r(176) ": DRAW " (r(100) - 50) "," (r(100) - 50)
  if (k == 11) return "CIRCLE 128,88," r(80)
  if (k == 12) return "INPUT \"Name? \";" svar()
  if (k == 13) return "LET " svar() "=STR$ " var() "+CHR$ " (32 + r(90)) "+VAL$ \"" r(10) "\""
  if (k == 14) return "RANDOMIZE USR " (32768 + r(32768))
  if (k == 15) return "PRINT \"" text() "\""
  if (k == 16) return "DEF FN " pick("f|g|h") "(x,y)=x*y+SQR x"
  if (k == 17) return "DIM " var() "(" (1 + r(99)) ")"
  if (k == 18 && can_ref) return "RESTORE " target()
  if (k == 19) return "LPRINT TAB " r(32) ";" var() ": CLS"
  if (k == 20) return "OUT 254," r(8) ": PAUSE " r(100)
  if (k == 21) return "IF INKEY$=\"q\" THEN STOP"
  if (k == 22) return "LET " var() "=VAL " svar() "+LEN " svar() "*CODE " svar()
  return "READ " var() ": CLOSE #" r(16) ": OPEN #" r(16) ",\"k\""
}
function jump(   k) {
  k = r(6)
  if (k == 0) return "GO SUB " target()
  if (k == 1) return "IF " var() "<>" var() " THEN GO TO " target()
  if (k == 2) return "RESTORE " target()
  return "GO TO " target()
}
function body(   k, m, s, i) {
  k = r(40)
  if (k == 0) return "REM " pick("main loop: PRINT the board|draw the screen again|GO TO here from the menu|data for the sprites")
  if (k == 1) {
    s = "DATA " number()
    m = 2 + r(8)
    for (i = 0; i < m; i++) s = s "," number()
    return s
  }
  # Most lines jump somewhere: in labels mode that is a label reference.
  if (r(4) != 0 && (mode != "lab" || labels > 0)) s = jump()
  else s = statement()
  if (r(4) == 0) s = statement() ": " s
  if (r(16) == 0) s = s ": REM " pick("note|done|later") " PRINT"
  return s
}

function program(   i, s) {
  labels = refs = 0
  for (i = 1; i <= n; i++) {
    s = body()
    if (mode == "lab") {
      # Fifteen lines in sixteen get a label; now and then one on a line of its
      # own, naming the next line.
      if (r(16) != 0) {
        if (r(20) == 0) { print "@L" labels++ ":"; print s }
        else print "@L" labels++ ": " s
      } else print s
    } else print 2 * i " " s
  }
}

function short_lines(   i) {
  for (i = 1; i <= n; i++) print i " " pick("CLS|PRINT a|NEXT i|RETURN|STOP|PRINT x|NEW|COPY")
}

function comments(   done, next_line, spacing, line, ln, k, w, s) {
  # Sixty-four comment lines of 20 to 120 characters, drawn at random.
  for (k = 0; k < 64; k++) {
    s = "#"
    for (w = 3 + r(20); w > 0; w--) s = s " " pick("the|board|is|drawn|here|and|checked|for|a|win|by|loop|below|PRINT|GO TO")
    c[k] = s
  }
  ln = 1
  spacing = int(bytes / 400)  # a program of 400 lines, spread evenly
  done = next_line = 0
  while (done < bytes) {
    if (done >= next_line) {
      line = ln " PRINT \"" ln "\": LET a=a+" ln
      ln++
      next_line += spacing
    } else line = c[r(64)]
    print line
    done += length(line) + 1
  }
}
