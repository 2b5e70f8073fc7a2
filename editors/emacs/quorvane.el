;;; quorvane.el --- Spectrum BASIC listings: colour, and quorvane-lsp through eglot  -*- lexical-binding: t; -*-

;; `spectrum-basic-mode' colours a ZX Spectrum BASIC listing as quorvane
;; reads it: line numbers and labels, the Spectrum's keywords in any case,
;; numbers (BIN ones too), strings, the backslash escapes, REM and #
;; comments, the options line and lines continued by a backslash.  Where
;; eglot is there (Emacs 29, or the package for Emacs 28), the mode starts
;; quorvane-lsp through it.
;;
;;   (load "/path/to/quorvane/editors/emacs/quorvane.el")

(require 'font-lock)

(defgroup spectrum-basic nil
  "ZX Spectrum BASIC listings as quorvane reads them."
  :group 'languages)

(defcustom spectrum-basic-all-bas nil
  "Non-nil: every .bas file is a Spectrum listing, not only those that look like one."
  :type 'boolean)

(defface spectrum-basic-line-number '((t :inherit font-lock-constant-face))
  "The line number that begins a program line.")

(defface spectrum-basic-number '((t :inherit font-lock-constant-face))
  "A number, BIN ones included.")

(defface spectrum-basic-escape '((t :inherit font-lock-regexp-grouping-backslash))
  "A backslash escape (\\{65}, \\a, \\::), and the backslash that continues a line.")

;; The Spectrum's keywords, each with every spelling quorvane takes.  The
;; commands with the 128K's two, and the words that part a statement.
(defconst spectrum-basic--statements
  '("copy" "return" "clear" "draw" "cls" "if" "randomize" "randomise" "save" "run" "plot"
    "print" "poke" "next" "pause" "let" "list" "load" "input" "go sub" "gosub" "go to" "goto"
    "for" "dim" "continue" "border" "new" "restore" "data" "read" "stop"
    "llist" "lprint" "out" "over" "inverse" "bright" "flash" "paper" "ink" "circle"
    "beep" "verify" "merge" "close #" "close#" "open #" "open#" "erase" "move" "format" "cat"
    "def fn" "deffn" "step" "to" "then" "line" "play" "spectrum"))

(defconst spectrum-basic--functions
  '("chr$" "str$" "usr" "in" "peek" "abs" "sgn" "sqr" "int" "exp" "ln" "atn" "acs"
    "asn" "tan" "cos" "sin" "len" "val$" "val" "code" "tab" "at" "attr" "screen$"
    "point" "fn" "pi" "inkey$" "rnd"))

(defun spectrum-basic--letter-p (c)
  (and c (or (and (>= c ?a) (<= c ?z)) (and (>= c ?A) (<= c ?Z)))))

(defun spectrum-basic--comment-line-p (pos)
  "Is POS on a line whose first character is #, which the converter skips whole?"
  (eq (char-after (save-excursion (goto-char pos) (line-beginning-position))) ?#))

(defun spectrum-basic--logical-end ()
  "The end of the logical line at point: a backslash at the end joins the next."
  (save-excursion
    (end-of-line)
    (while (and (eq (char-before) ?\\) (not (eobp)))
      (forward-line 1)
      (end-of-line))
    (point)))

(defun spectrum-basic--apart (regexp &optional word-end)
  "A matcher of REGEXP where it stands apart from letters: PRINT1 is PRINT 1,
printer a name.  Digits do not part it from a name, so only letters count.
WORD-END, when given, is the match group whose end must be apart."
  (lambda (limit)
    (let ((case-fold-search t) found)
      (while (and (not found) (re-search-forward regexp limit t))
        (when (and (not (spectrum-basic--letter-p (char-before (match-beginning 0))))
                   (not (spectrum-basic--letter-p (char-after (match-end (or word-end 0)))))
                   (not (spectrum-basic--comment-line-p (match-beginning 0))))
          (setq found t))
        (unless found (goto-char (1+ (match-beginning 0)))))
      found)))

(defun spectrum-basic--string-or-rem (limit)
  "The next string (group 1) or REM comment (group 2) before LIMIT.
Whichever comes first wins: no REM stands in a string, no string in a REM.
A string ends at its closing quote (\"\" ends one and opens the next) or at
the end of the logical line; REM takes the rest of the logical line."
  (let ((case-fold-search t) found)
    (while (and (not found) (re-search-forward "\"\\|rem" limit t))
      (let ((from (match-beginning 0)))
        (cond
         ((spectrum-basic--comment-line-p from) (forward-line 1))
         ((eq (char-after from) ?\")
          (let ((end (spectrum-basic--logical-end)))
            (goto-char (if (search-forward "\"" end t) (point) end))
            (set-match-data (list from (point) from (point) nil nil))
            (setq found t)))
         ((and (not (spectrum-basic--letter-p (char-before from)))
               (not (spectrum-basic--letter-p (char-after (+ from 3)))))
          (goto-char (spectrum-basic--logical-end))
          (set-match-data (list from (point) nil nil from (point)))
          (setq found t))
         (t (goto-char (1+ from))))))
    found))

(defun spectrum-basic--outside-comment-lines (regexp)
  "A matcher of REGEXP anywhere but on a # comment line."
  (lambda (limit)
    (let ((case-fold-search t) found)
      (while (and (not found) (re-search-forward regexp limit t))
        (setq found (not (spectrum-basic--comment-line-p (match-beginning 0)))))
      found)))

(defun spectrum-basic--number (limit)
  "The next number before LIMIT that is not the digits of a name (a1)."
  (let (found)
    (while (and (not found)
                (re-search-forward "\\(?:[0-9]+\\.?[0-9]*\\|\\.[0-9]+\\)\\(?:[eE][-+]?[0-9]+\\)?" limit t))
      (let ((before (char-before (match-beginning 0))))
        (setq found (and (not (and before (or (spectrum-basic--letter-p before) (and (>= before ?0) (<= before ?9)))))
                         (not (spectrum-basic--comment-line-p (match-beginning 0)))))))
    found))

(defun spectrum-basic--options-line (limit)
  "The options line, which is the first line and spelled as it is here."
  (let ((case-fold-search nil))
    (re-search-forward "\\`# quorvane\\(?:[ \t].*\\)?$" limit t)))

(defconst spectrum-basic--escape
  "\\\\\\(?:[a-u*|@\\\\0-7]\\|#[0-7]\\|[ '.:][ '.:]\\|{h[0-9a-f]\\{1,2\\}}\\|{[0-9]\\{1,3\\}}\\)"
  "Escapes: UDGs \\a to \\u, block graphics \\ and two of space ' . :, \\* the
copyright sign, \\0 to \\7 PAPER, \\#0 to \\#7 INK, \\| INVERSE, \\@ and \\\\,
\\{65} and \\{h41} for any character.  In strings and REM comments too.")

(defconst spectrum-basic-font-lock-keywords
  `(;; The options line, then the comment lines, which hold nothing else.
    (spectrum-basic--options-line 0 font-lock-preprocessor-face)
    ("^#.*" 0 font-lock-comment-face)
    (spectrum-basic--string-or-rem (1 font-lock-string-face nil t) (2 font-lock-comment-face nil t))
    (,(spectrum-basic--outside-comment-lines spectrum-basic--escape) 0 'spectrum-basic-escape t)
    (,(spectrum-basic--outside-comment-lines "\\\\$") 0 'spectrum-basic-escape t)
    ;; A label that names a line, and a reference to one, which ends at a
    ;; space or a colon.
    ("^[ \t]*\\(@[^:\n]*:\\)" 1 font-lock-function-name-face)
    ("\\(?:^\\|[^\\\\]\\)\\(@[^ \t:\"\n]+\\)" 1 font-lock-function-name-face)
    ("^[ \t]*\\([0-9]+\\)" 1 'spectrum-basic-line-number)
    ;; BIN and its digits (binary, or hexadecimal behind 0x or 1x) are one number.
    (,(spectrum-basic--apart "\\(bin\\)[ \t]*\\(?:[01]x[0-9a-f]+\\|[01]*\\)" 1) 0 'spectrum-basic-number)
    (spectrum-basic--number 0 'spectrum-basic-number)
    (,(spectrum-basic--apart (regexp-opt spectrum-basic--statements)) 0 font-lock-keyword-face)
    (,(spectrum-basic--apart (regexp-opt spectrum-basic--functions)) 0 font-lock-builtin-face)
    (,(spectrum-basic--apart (regexp-opt '("and" "or" "not"))) 0 font-lock-keyword-face)
    ;; The comparisons of two characters are keywords too, even between letters.
    ("<>\\|<=\\|>=" 0 font-lock-keyword-face))
  "What `spectrum-basic-mode' colours.")

(defun spectrum-basic--extend-region ()
  "Widen the region to whole logical lines, which backslashes continue."
  (let ((beg font-lock-beg) (end font-lock-end))
    (save-excursion
      (goto-char font-lock-beg)
      (beginning-of-line)
      (while (and (not (bobp)) (eq (char-before (1- (point))) ?\\))
        (forward-line -1))
      (setq font-lock-beg (point))
      (goto-char font-lock-end)
      (setq font-lock-end (spectrum-basic--logical-end)))
    (or (/= beg font-lock-beg) (/= end font-lock-end))))

(defvar spectrum-basic-mode-syntax-table
  (let ((table (make-syntax-table)))
    ;; Strings and comments are found by font-lock, which knows that a
    ;; backslash escapes no quote and that REM stands only outside strings.
    (dolist (c '(?\" ?\\ ?# ?' ?: ?\; ?, ?= ?< ?> ?+ ?- ?* ?/ ?^))
      (modify-syntax-entry c "." table))
    (modify-syntax-entry ?$ "_" table)
    (modify-syntax-entry ?@ "_" table)
    table)
  "Syntax table of `spectrum-basic-mode'.")

;;;###autoload
(define-derived-mode spectrum-basic-mode prog-mode "Spectrum BASIC"
  "ZX Spectrum BASIC listings as quorvane reads them."
  (setq-local comment-start "REM ")
  (setq-local comment-start-skip "\\_<REM\\_> *")
  (setq-local font-lock-defaults '(spectrum-basic-font-lock-keywords t t))
  (setq-local font-lock-multiline t)
  (add-hook 'font-lock-extend-region-functions #'spectrum-basic--extend-region nil t))

(defun spectrum-basic--listing-p ()
  "Is the buffer a Spectrum listing?  Every .zxbas file is one; other BASICs
use .bas too, so a .bas file is one when its first line is the options line,
or one of its first 100 lines begins with a label (@name:) or holds GO TO or
GO SUB spelled with the space, BRIGHT, ATTR or SCREEN$, which no other common
BASIC has (or when `spectrum-basic-all-bas' is set)."
  (and buffer-file-name
       (string-match-p "\\.bas\\'" buffer-file-name)
       (or spectrum-basic-all-bas
           (save-excursion
             (goto-char (point-min))
             (let ((case-fold-search t)
                   (limit (save-excursion (forward-line 100) (point))))
               (or (looking-at "# quorvane\\(?:$\\|[ \t]\\)")
                   (re-search-forward "^[ \t]*@[^:\n]*:\\|\\bgo \\(?:to\\|sub\\)\\b\\|\\bbright\\b\\|\\battr\\b\\|\\bscreen\\$"
                                      limit t)))))))

;;;###autoload
(add-to-list 'auto-mode-alist '("\\.zxbas\\'" . spectrum-basic-mode))
;;;###autoload
(add-to-list 'magic-mode-alist '(spectrum-basic--listing-p . spectrum-basic-mode))

;; quorvane-lsp through eglot, where eglot is there.
(with-eval-after-load 'eglot
  (add-to-list 'eglot-server-programs
               '(spectrum-basic-mode . ("quorvane-lsp" :initializationOptions (:labels :json-false :machine 48))))
  (setq-default eglot-workspace-configuration '(:quorvane (:labels :json-false :machine 48))))

(defun spectrum-basic--start-server ()
  (when (require 'eglot nil t) (eglot-ensure)))

(add-hook 'spectrum-basic-mode-hook #'spectrum-basic--start-server)

(provide 'quorvane)
;;; quorvane.el ends here
