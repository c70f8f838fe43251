;;; eglot_lsp_client.el --- kolt-lsp in Emacs with Eglot  -*- lexical-binding: t -*-
;; SPDX-License-Identifier: MIT
;; SPDX-FileCopyrightText: 2026 The kolt developers

;; kolt-lsp in a second real client: Emacs in batch mode with Debian's
;; Eglot, the server found on PATH. Opens a help source, waits for its
;; diagnostics through Flymake, goes from a mark to its topic with xref,
;; renames a topic and checks the buffer, goes again through the renamed
;; mark (which works only if the server has followed the edits), then shuts
;; the server down as Eglot does and requires that it exits with 0.

(add-to-list 'package-directory-list "/usr/share/emacs/site-lisp/elpa")
(package-initialize)
(require 'eglot)
(require 'flymake)

(defvar kolt-failures nil)
(defvar kolt-directory nil "The temporary folder of the source.")
(defun kolt-check (holds text)
  (unless holds (push text kolt-failures))
  holds)
(defun kolt-finish ()
  (dolist (text (reverse kolt-failures)) (princ (concat text "\n")))
  (princ (if kolt-failures "" "Eglot and kolt-lsp agree\n"))
  (when kolt-directory (delete-directory kolt-directory t))
  (kill-emacs (if kolt-failures 1 0)))
(defun kolt-wait (predicate seconds)
  "Let the server's messages in until PREDICATE holds or SECONDS pass."
  (let ((deadline (+ (float-time) seconds)))
    (while (and (not (funcall predicate)) (< (float-time) deadline))
      (accept-process-output nil 0.05))
    (funcall predicate)))

(define-derived-mode kolt-mode text-mode "kolt" "Help sources.")
(add-to-list 'eglot-server-programs '(kolt-mode "kolt-lsp"))

(defconst kolt-here (file-name-directory (or load-file-name buffer-file-name)))
(let* ((directory (setq kolt-directory (make-temp-file "kolt-eglot" t)))
       (path (expand-file-name "guide.txt" directory)))
  (copy-file (expand-file-name "lsp_fixture.txt" kolt-here) path)
  (find-file path)
  (kolt-mode)
  ;; Eglot kills the server's process group right after it sends exit,
  ;; so the server runs in a session of its own, where a shell writes down
  ;; its exit code when it ends.
  (let* ((project (cons 'transient directory))
         (status-file (expand-file-name "exit-status" directory))
         (contact (list "setsid" "-w" "sh" "-c" "kolt-lsp; echo $? > \"$0\"" status-file))
         (server (eglot--connect '(kolt-mode) project 'eglot-lsp-server contact "kolt")))
    (unless (kolt-check (and server (eglot-current-server)) "Eglot did not connect")
      (kolt-finish))
    (flymake-start)
    ;; Diagnostics: one warning, at the mark of the undefined name.
    (kolt-check (kolt-wait (lambda () (flymake-diagnostics)) 10) "no diagnostics arrived")
    (let ((diagnostics (flymake-diagnostics)))
      (kolt-check (= (length diagnostics) 1)
                  (format "expected 1 diagnostic, got %d" (length diagnostics)))
      (when diagnostics
        (let ((d (car diagnostics)))
          ;; Eglot shows the source and the code before the message.
          (kolt-check (equal (flymake-diagnostic-text d)
                             (concat "kolt [undefined-reference]: "
                                     "Topic referenced but not defined: \"Missing\""))
                      (format "message: %s" (flymake-diagnostic-text d)))
          (kolt-check (eq (flymake-diagnostic-type d) 'eglot-warning)
                      (format "type: %s" (flymake-diagnostic-type d)))
          (save-excursion
            (goto-char (flymake-diagnostic-beg d))
            (kolt-check (and (= (line-number-at-pos) 2) (= (current-column) 26))
                        (format "the diagnostic is at %d:%d"
                                (line-number-at-pos) (current-column)))))))
    ;; Definition: from the target of "{the index:Index}" to the header name.
    (defun kolt-jump-from (line column expected-line expected-column what)
      (goto-char (point-min))
      (forward-line (1- line))
      (move-to-column column)
      (let ((xref-prompt-for-identifier nil))
        (condition-case failure
            (call-interactively #'xref-find-definitions)
          (error (kolt-check nil (format "%s: %S" what failure)))))
      (kolt-check (and (equal (buffer-file-name) path)
                       (= (line-number-at-pos) expected-line)
                       (= (current-column) expected-column))
                  (format "%s: point is at %d:%d" what (line-number-at-pos) (current-column))))
    (kolt-jump-from 2 16 4 7 "definition")
    ;; Rename: the header and the mark that leads to it, in the buffer.
    (goto-char (point-min))
    (forward-line 3)
    (move-to-column 8)
    (condition-case failure
        (eglot-rename "Contents")
      (error (kolt-check nil (format "rename: %S" failure))))
    (kolt-check (equal (buffer-substring-no-properties (point-min) (point-max))
                       (concat ".topic Intro, Welcome = 12\n"
                               "See {the index:Contents} and {Missing}.\n\n"
                               ".topic Contents\nBack to {Intro}.\n"))
                (format "after the rename: %S" (buffer-string)))
    ;; The server has the renamed text: the mark leads to the renamed header.
    (kolt-jump-from 2 17 4 7 "definition after the rename")
    ;; Shutdown as Eglot does it: the shutdown request must succeed, and
    ;; after exit the server ends with 0.
    (condition-case failure
        (eglot-shutdown server)
      (error (kolt-check nil (format "shutdown: %S" failure))))
    (let ((status (lambda ()
                    (and (file-exists-p status-file)
                         (with-temp-buffer
                           (insert-file-contents status-file)
                           (and (string-suffix-p "\n" (buffer-string))
                                (string-trim (buffer-string))))))))
      (kolt-wait status 10)
      (kolt-check (equal (funcall status) "0")
                  (format "the server's exit code: %s" (funcall status))))))
(kolt-finish)
