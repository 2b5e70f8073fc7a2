;;; faces_at.el --- Emacs in batch, after editors/emacs/quorvane.el  -*- lexical-binding: t; -*-

;; Visits each file named in $QUORVANE_FILES (in $QUORVANE_DIR), fontifies
;; it, and writes its major mode, then for each place of $QUORVANE_PLACES
;; in that file the face there (faces joined by +, "none" for none), one
;; line each, into $QUORVANE_OUT.

(let ((places (with-temp-buffer
                (insert-file-contents (getenv "QUORVANE_PLACES"))
                (split-string (buffer-string) "\n" t)))
      (out '()))
  (dolist (name (split-string (getenv "QUORVANE_FILES")))
    (with-current-buffer (find-file-noselect (expand-file-name name (getenv "QUORVANE_DIR")))
      (push (format "%s major-mode %s" name major-mode) out)
      (font-lock-mode 1)
      (font-lock-ensure)
      (dolist (place places)
        (let ((words (split-string place " ")))
          (when (equal (car words) name)
            (goto-char (point-min))
            (forward-line (1- (string-to-number (nth 1 words))))
            (forward-char (1- (string-to-number (nth 2 words))))
            (let ((face (get-text-property (point) 'face)))
              (push (format "%s %s %s %s" name (nth 1 words) (nth 2 words)
                            (cond ((null face) "none")
                                  ((listp face) (mapconcat #'symbol-name face "+"))
                                  (t face)))
                    out)))))))
  (with-temp-file (getenv "QUORVANE_OUT")
    (insert (mapconcat #'identity (nreverse out) "\n") "\n")))
