;;; eglot_client.el --- Emacs in batch with eglot, after editors/emacs/quorvane.el  -*- lexical-binding: t; -*-

;; Visits $QUORVANE_DIR/game.bas as a user does: the mode's hook asks eglot
;; to start the server once the command loop goes on, which this script
;; does by running the hook the loop runs after a command.  Then writes the
;; server's command line and its hover over the PRINT of line 10, one line
;; each, into $QUORVANE_OUT.

(let ((out '()))
  (with-current-buffer (find-file-noselect (expand-file-name "game.bas" (getenv "QUORVANE_DIR")))
    (run-hooks 'post-command-hook)
    (let ((server (eglot-current-server)))
      (push (format "mode %s server %s" major-mode
                    (if server (mapconcat #'identity (process-command (jsonrpc--process server)) " ") "none"))
            out)
      (when server
        (goto-char (point-min))
        (search-forward "PRINT")
        (backward-char 2)
        (let ((hover (jsonrpc-request server :textDocument/hover (eglot--TextDocumentPositionParams))))
          (push (format "hover %s" (plist-get (plist-get hover :contents) :value)) out))
        (eglot-shutdown server))))
  (with-temp-file (getenv "QUORVANE_OUT")
    (insert (mapconcat #'identity (nreverse out) "\n") "\n")))
