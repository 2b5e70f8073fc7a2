;;; quorvane.el --- quorvane-lsp for Spectrum BASIC listings, through eglot  -*- lexical-binding: t; -*-

(require 'eglot)

(define-derived-mode spectrum-basic-mode prog-mode "Spectrum BASIC"
  "Spectrum BASIC listings as quorvane reads them; colours come from the server."
  (setq-local comment-start "REM "))

(add-to-list 'auto-mode-alist '("\\.\\(zx\\)?bas\\'" . spectrum-basic-mode))

(add-to-list 'eglot-server-programs
             '(spectrum-basic-mode . ("quorvane-lsp" :initializationOptions (:labels :json-false :machine 48))))

(setq-default eglot-workspace-configuration '(:quorvane (:labels :json-false :machine 48)))

(add-hook 'spectrum-basic-mode-hook #'eglot-ensure)

(provide 'quorvane)
;;; quorvane.el ends here
