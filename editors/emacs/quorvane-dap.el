;;; quorvane-dap.el --- debug Spectrum BASIC with dape and quorvane-dap  -*- lexical-binding: t; -*-

;; dape's configuration for quorvane-dap: the listing of the current buffer
;; run on the emulated Spectrum, stopped at its breakpoints.
;;
;;   (load "/path/to/quorvane/editors/emacs/quorvane-dap.el")
;;   M-x dape RET quorvane RET

(require 'dape)

(defvar quorvane-dap-program "quorvane-dap"
  "The quorvane-dap program.")

(add-to-list 'dape-configs
             `(quorvane
               modes (spectrum-basic-mode)
               command quorvane-dap-program
               command-args ("--stdio")
               :type "quorvane"
               :request "launch"
               :program dape-buffer-default
               :stopOnEntry nil))

(provide 'quorvane-dap)
;;; quorvane-dap.el ends here
