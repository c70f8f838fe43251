// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The kolt developers
//! Reads help files that kolt compiled, through libkolt-help's C interface.
//!
//! A [`HelpFile`] is opened from a path or from bytes in memory. It finds a
//! [`Topic`] by its context number, or walks them all in file order with
//! [`HelpFile::topics`]. A topic hands out its paragraphs and
//! cross-references, which borrow from it, and lays its text out as kolt's
//! viewer does at a width ([`Topic::layout`]). Every failure is an
//! [`Error`] with the library's message.
//!
//! ```
//! # fn main() -> Result<(), kolt_help::Error> {
//! # let bytes = include_bytes!("../../../tests/data/tools/showcase.hlp");
//! use kolt_help::HelpFile;
//!
//! let help = HelpFile::from_bytes(bytes)?;
//! let topic = help.topic(20)?;
//! let layout = topic.layout(30)?;
//! assert_eq!(layout.lines()[0], "Welcome. See the details,");
//! for reference in topic.cross_references() {
//!     println!("{:?} leads to {:?}", reference.shown(), reference.target());
//! }
//! assert_eq!(help.topic(7).unwrap_err().to_string(), "No topic has the context number 7.");
//! # Ok(())
//! # }
//! ```
//!
//! # Threads
//!
//! The C interface lets every function be called from several threads at
//! once, on one handle as on different ones: a file serialises the reads
//! made through it, and topics and layouts never change once made. So
//! [`HelpFile`] and [`Topic`] are [`Send`] and [`Sync`]: share a
//! `HelpFile` between threads by reference (`std::thread::scope`) or in an
//! `Arc`. A handle is freed only when it is dropped, which the borrow
//! checker allows once no thread uses it.
//!
//! # Linking
//!
//! The build links libkolt-help as `pkg-config --libs kolt-help` says
//! (Debian's `libkolt-help-dev`). For a kolt installed under a prefix of
//! your own, set `PKG_CONFIG_PATH` to its `lib/pkgconfig` folder; `PKG_CONFIG`
//! names another pkg-config program.

use std::ffi::CStr;
use std::fmt;
use std::marker::PhantomData;
use std::os::raw::c_char;
use std::path::Path;
use std::ptr::{self, NonNull};
use std::slice;

use kolt_help_sys as sys;

/// Why a call failed: the C interface's status.
#[derive(Clone, Copy, Debug, PartialEq, Eq, Hash)]
#[non_exhaustive]
pub enum Status {
    /// The file could not be opened.
    CannotOpen,
    /// The system refused a read.
    CannotRead,
    /// Not a help file at all.
    NotHelpFile,
    /// A help file whose bytes no writer produces.
    Damaged,
    /// The index has no topic for the context number.
    NoSuchTopic,
    /// A width of 0 or past 32767, or a path with a NUL byte.
    InvalidArgument,
    /// A handle the library does not know (not given out by this crate).
    InvalidHandle,
    /// Memory ran out.
    OutOfMemory,
    /// A status this crate does not know, from a later library.
    Other(i32),
}

impl Status {
    fn from_raw(status: sys::kolt_help_status) -> Status {
        match status {
            sys::KOLT_HELP_CANNOT_OPEN => Status::CannotOpen,
            sys::KOLT_HELP_CANNOT_READ => Status::CannotRead,
            sys::KOLT_HELP_NOT_HELP_FILE => Status::NotHelpFile,
            sys::KOLT_HELP_DAMAGED => Status::Damaged,
            sys::KOLT_HELP_NO_SUCH_TOPIC => Status::NoSuchTopic,
            sys::KOLT_HELP_INVALID_ARGUMENT => Status::InvalidArgument,
            sys::KOLT_HELP_INVALID_HANDLE | sys::KOLT_HELP_FAILED_OPEN => Status::InvalidHandle,
            sys::KOLT_HELP_OUT_OF_MEMORY => Status::OutOfMemory,
            other => Status::Other(other),
        }
    }
}

/// A failed call: its [`Status`] and the library's message, such as
/// "No topic has the context number 7.".
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct Error {
    status: Status,
    message: String,
}

impl Error {
    /// Why it failed.
    pub fn status(&self) -> Status {
        self.status
    }

    /// The library's message, one line of English.
    pub fn message(&self) -> &str {
        &self.message
    }

    fn new(status: Status, message: &str) -> Error {
        Error {
            status,
            message: message.to_string(),
        }
    }
}

impl fmt::Display for Error {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.write_str(&self.message)
    }
}

impl std::error::Error for Error {}

/// The version of the libkolt-help linked, as "1.2.0".
pub fn library_version() -> &'static str {
    // SAFETY: a static, terminated string.
    unsafe { CStr::from_ptr(sys::kolt_help_version()) }
        .to_str()
        .unwrap_or("")
}

/// The message that a handle holds for this thread's last failed call, or
/// the status's own name if it holds none.
unsafe fn message(text: *const c_char, status: sys::kolt_help_status) -> String {
    let text = if text.is_null() || *text == 0 {
        sys::kolt_help_status_text(status)
    } else {
        text
    };
    CStr::from_ptr(text).to_string_lossy().into_owned()
}

/// Ok, or the error with the message that `error` reads of the handle. The
/// message is read at once, on the thread that failed, as the C interface
/// keeps it per thread.
fn check(status: sys::kolt_help_status, error: impl FnOnce() -> *const c_char) -> Result<(), Error> {
    if status == sys::KOLT_HELP_OK {
        return Ok(());
    }
    // SAFETY: the handle's message is a terminated string that lives until
    // this thread's next failed call on it.
    let text = unsafe { message(error(), status) };
    Err(Error {
        status: Status::from_raw(status),
        message: text,
    })
}

/// # Safety
/// `data` must point to `length` values that live as long as `'a`.
unsafe fn borrowed<'a, T>(data: *const T, length: usize) -> &'a [T] {
    if length == 0 || data.is_null() {
        &[]
    } else {
        slice::from_raw_parts(data, length)
    }
}

/// An open help file.
pub struct HelpFile {
    raw: NonNull<sys::kolt_help_file>,
}

// SAFETY: a file handle may be used from any thread, and from several at
// once: the library serialises the reads made through it.
unsafe impl Send for HelpFile {}
unsafe impl Sync for HelpFile {}

impl HelpFile {
    /// Opens the help file at `path` and reads its header and index.
    pub fn open<P: AsRef<Path>>(path: P) -> Result<HelpFile, Error> {
        use std::os::unix::ffi::OsStrExt;
        let bytes = path.as_ref().as_os_str().as_bytes();
        let path = std::ffi::CString::new(bytes)
            .map_err(|_| Error::new(Status::InvalidArgument, "The path holds a NUL byte."))?;
        HelpFile::adopt(|file| unsafe { sys::kolt_help_open(path.as_ptr(), file) })
    }

    /// Reads a help file held in memory; the bytes are copied.
    pub fn from_bytes(bytes: &[u8]) -> Result<HelpFile, Error> {
        HelpFile::adopt(|file| unsafe {
            sys::kolt_help_open_bytes(bytes.as_ptr().cast(), bytes.len(), file)
        })
    }

    fn adopt(open: impl FnOnce(*mut *mut sys::kolt_help_file) -> sys::kolt_help_status) -> Result<HelpFile, Error> {
        let mut file = ptr::null_mut();
        let status = open(&mut file);
        // SAFETY: the handle, set also by a failed open, is freed here or
        // owned by the HelpFile.
        let result = check(status, || unsafe { sys::kolt_help_file_error(file) });
        match (result, NonNull::new(file)) {
            (Ok(()), Some(raw)) => Ok(HelpFile { raw }),
            (result, _) => {
                unsafe { sys::kolt_help_file_free(file) };
                Err(result.err().unwrap_or_else(|| Error::new(Status::OutOfMemory, "Out of memory.")))
            }
        }
    }

    fn check(&self, status: sys::kolt_help_status) -> Result<(), Error> {
        check(status, || unsafe { sys::kolt_help_file_error(self.raw.as_ptr()) })
    }

    /// Every context number of the index, ascending.
    pub fn context_numbers(&self) -> Result<&[u16], Error> {
        let mut numbers = ptr::null();
        let mut count = 0;
        self.check(unsafe { sys::kolt_help_file_context_numbers(self.raw.as_ptr(), &mut numbers, &mut count) })?;
        // SAFETY: the numbers belong to the file and live as long as it.
        Ok(unsafe { borrowed(numbers, count) })
    }

    /// The topic that the context number leads to.
    pub fn topic(&self, context: u16) -> Result<Topic<'_>, Error> {
        let mut topic = ptr::null_mut();
        self.check(unsafe { sys::kolt_help_find_topic(self.raw.as_ptr(), context, &mut topic) })?;
        Topic::adopt(topic)
    }

    /// The topic whose record begins at the file position.
    pub fn topic_at(&self, position: i32) -> Result<Topic<'_>, Error> {
        let mut topic = ptr::null_mut();
        self.check(unsafe { sys::kolt_help_topic_at(self.raw.as_ptr(), position, &mut topic) })?;
        Topic::adopt(topic)
    }

    /// The topics in file order, one at a time. The walk ends after the
    /// first topic that cannot be read, which it gives as an error.
    pub fn topics(&self) -> Topics<'_> {
        let mut first = 0;
        let mut end = 0;
        let range = self.check(unsafe { sys::kolt_help_file_topic_range(self.raw.as_ptr(), &mut first, &mut end) });
        Topics {
            file: self,
            next: first,
            end,
            pending: range.err(),
            done: false,
        }
    }
}

impl Drop for HelpFile {
    fn drop(&mut self) {
        // SAFETY: owned, and no borrow of it is left.
        unsafe { sys::kolt_help_file_free(self.raw.as_ptr()) }
    }
}

impl fmt::Debug for HelpFile {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_struct("HelpFile").finish_non_exhaustive()
    }
}

/// The walk of [`HelpFile::topics`].
pub struct Topics<'f> {
    file: &'f HelpFile,
    next: i32,
    end: i32,
    pending: Option<Error>,
    done: bool,
}

impl<'f> Iterator for Topics<'f> {
    type Item = Result<Topic<'f>, Error>;

    fn next(&mut self) -> Option<Self::Item> {
        if self.done {
            return None;
        }
        if let Some(error) = self.pending.take() {
            self.done = true;
            return Some(Err(error));
        }
        if self.next >= self.end {
            self.done = true;
            return None;
        }
        let topic = self.file.topic_at(self.next);
        match &topic {
            Ok(topic) if topic.end() > self.next => self.next = topic.end(),
            _ => self.done = true,
        }
        Some(topic)
    }
}

/// One topic, read whole when it was found. It borrows its [`HelpFile`],
/// so it cannot outlive it:
///
/// ```compile_fail
/// let topic = {
///     let help = kolt_help::HelpFile::open("app.hlp").unwrap();
///     help.topic(1).unwrap()
/// }; // help is dropped here while topic still borrows it
/// ```
pub struct Topic<'f> {
    raw: NonNull<sys::kolt_help_topic>,
    position: i32,
    end: i32,
    _file: PhantomData<&'f HelpFile>,
}

// SAFETY: a topic handle never changes once made; any thread may read it,
// several at once.
unsafe impl Send for Topic<'_> {}
unsafe impl Sync for Topic<'_> {}

/// A paragraph of a topic, borrowed from it.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct Paragraph<'t> {
    /// Joined lines to re-flow to the window; otherwise keep the lines.
    pub wrapped: bool,
    /// The bytes as stored: each line ends in a blank (wrapped) or a CR.
    pub text: &'t [u8],
}

/// A cross-reference of a topic, borrowed from it.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct CrossReference<'t> {
    /// 1-based position of the first shown byte in [`Topic::text`].
    pub offset: i32,
    /// Shown bytes.
    pub length: u32,
    /// The context number it leads to, as stored (0xFFFF when unresolved).
    pub value: u16,
    resolved: bool,
    text: &'t [u8],
}

impl<'t> CrossReference<'t> {
    /// The context number of the topic it leads to; `None` for a name that
    /// the help source never defined.
    pub fn target(&self) -> Option<u16> {
        if self.resolved {
            Some(self.value)
        } else {
            None
        }
    }

    /// The bytes of the topic's text that it marks; `None` where a damaged
    /// file's offset and length lie outside the text.
    pub fn shown(&self) -> Option<&'t [u8]> {
        let start = usize::try_from(self.offset).ok()?.checked_sub(1)?;
        let end = start.checked_add(self.length as usize)?;
        self.text.get(start..end)
    }
}

impl<'f> Topic<'f> {
    fn adopt(raw: *mut sys::kolt_help_topic) -> Result<Topic<'f>, Error> {
        let raw = NonNull::new(raw).ok_or_else(|| Error::new(Status::OutOfMemory, "Out of memory."))?;
        let mut topic = Topic {
            raw,
            position: 0,
            end: 0,
            _file: PhantomData,
        };
        let (mut position, mut end) = (0, 0);
        topic.check(unsafe { sys::kolt_help_topic_position(raw.as_ptr(), &mut position, &mut end) })?;
        topic.position = position;
        topic.end = end;
        Ok(topic)
    }

    fn check(&self, status: sys::kolt_help_status) -> Result<(), Error> {
        check(status, || unsafe { sys::kolt_help_topic_error(self.raw.as_ptr()) })
    }

    /// Where the topic's record begins in the file.
    pub fn position(&self) -> i32 {
        self.position
    }

    /// Where the next record begins.
    pub fn end(&self) -> i32 {
        self.end
    }

    /// The context numbers that lead to the topic, ascending; none for a
    /// topic that only the walk reaches.
    pub fn context_numbers(&self) -> &[u16] {
        let mut numbers = ptr::null();
        let mut count = 0;
        match self.check(unsafe { sys::kolt_help_topic_context_numbers(self.raw.as_ptr(), &mut numbers, &mut count) }) {
            // SAFETY: owned by the topic, unchanged while it lives.
            Ok(()) => unsafe { borrowed(numbers, count) },
            Err(_) => &[],
        }
    }

    /// All paragraphs' text, one after another: what cross-reference
    /// offsets count in.
    pub fn text(&self) -> &[u8] {
        let mut text = ptr::null();
        let mut length = 0;
        match self.check(unsafe { sys::kolt_help_topic_text(self.raw.as_ptr(), &mut text, &mut length) }) {
            // SAFETY: owned by the topic, unchanged while it lives.
            Ok(()) => unsafe { borrowed(text.cast::<u8>(), length) },
            Err(_) => &[],
        }
    }

    fn count(&self, counter: unsafe extern "C" fn(*const sys::kolt_help_topic, *mut usize) -> sys::kolt_help_status) -> usize {
        let mut count = 0;
        match self.check(unsafe { counter(self.raw.as_ptr(), &mut count) }) {
            Ok(()) => count,
            Err(_) => 0,
        }
    }

    /// The paragraphs, in order.
    pub fn paragraphs(&self) -> Vec<Paragraph<'_>> {
        let count = self.count(sys::kolt_help_topic_paragraph_count);
        let mut paragraphs = Vec::with_capacity(count);
        for index in 0..count {
            let mut paragraph = sys::kolt_help_paragraph::default();
            if self.check(unsafe { sys::kolt_help_topic_paragraph(self.raw.as_ptr(), index, &mut paragraph) }).is_ok() {
                paragraphs.push(Paragraph {
                    wrapped: paragraph.wrapped != 0,
                    // SAFETY: owned by the topic, unchanged while it lives.
                    text: unsafe { borrowed(paragraph.text.cast::<u8>(), paragraph.length) },
                });
            }
        }
        paragraphs
    }

    /// The cross-references, in the order of the topic's table.
    pub fn cross_references(&self) -> Vec<CrossReference<'_>> {
        let count = self.count(sys::kolt_help_topic_cross_reference_count);
        let text = self.text();
        let mut references = Vec::with_capacity(count);
        for index in 0..count {
            let mut reference = sys::kolt_help_cross_reference::default();
            if self.check(unsafe { sys::kolt_help_topic_cross_reference(self.raw.as_ptr(), index, &mut reference) }).is_ok() {
                references.push(CrossReference {
                    offset: reference.offset,
                    length: reference.length,
                    value: reference.target,
                    resolved: reference.resolved != 0,
                    text,
                });
            }
        }
        references
    }

    /// The text laid out as kolt's viewer lays it out in a window of
    /// `width` columns, 1 to 32767.
    pub fn layout(&self, width: usize) -> Result<Layout, Error> {
        let mut raw = ptr::null_mut();
        self.check(unsafe { sys::kolt_help_topic_layout(self.raw.as_ptr(), width, &mut raw) })?;
        let raw = NonNull::new(raw).ok_or_else(|| Error::new(Status::OutOfMemory, "Out of memory."))?;
        let result = Layout::read(raw.as_ptr(), width);
        unsafe { sys::kolt_help_layout_free(raw.as_ptr()) };
        result
    }
}

impl Drop for Topic<'_> {
    fn drop(&mut self) {
        // SAFETY: owned, and no borrow of it is left.
        unsafe { sys::kolt_help_topic_free(self.raw.as_ptr()) }
    }
}

impl fmt::Debug for Topic<'_> {
    fn fmt(&self, f: &mut fmt::Formatter<'_>) -> fmt::Result {
        f.debug_struct("Topic")
            .field("position", &self.position)
            .field("context_numbers", &self.context_numbers())
            .finish()
    }
}

/// Where (part of) a cross-reference shows on one line of a layout.
#[derive(Clone, Copy, Debug, PartialEq, Eq)]
pub struct Span {
    /// The line, from 0.
    pub line: usize,
    /// Screen columns, from 0; `end_column` is one past the last.
    pub first_column: usize,
    pub end_column: usize,
    /// Bytes of the line's text: `&lines[line][first_byte..end_byte]`.
    pub first_byte: usize,
    pub end_byte: usize,
}

/// A cross-reference that shows in a layout.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct LaidOutReference {
    /// Its index in [`Topic::cross_references`].
    pub index: usize,
    /// As [`CrossReference::target`].
    pub target: Option<u16>,
    /// The lines it shows on, at least one.
    pub spans: Vec<Span>,
}

/// A topic's text laid out at a width; it owns its lines.
#[derive(Clone, Debug, PartialEq, Eq)]
pub struct Layout {
    width: usize,
    lines: Vec<String>,
    references: Vec<LaidOutReference>,
}

impl Layout {
    fn read(raw: *const sys::kolt_help_layout, width: usize) -> Result<Layout, Error> {
        let check_layout = |status| check(status, || unsafe { sys::kolt_help_layout_error(raw) });
        let mut count = 0;
        check_layout(unsafe { sys::kolt_help_layout_line_count(raw, &mut count) })?;
        let mut lines = Vec::with_capacity(count);
        for index in 0..count {
            let mut text = ptr::null();
            let mut length = 0;
            check_layout(unsafe { sys::kolt_help_layout_line(raw, index, &mut text, &mut length) })?;
            // SAFETY: UTF-8 owned by the layout, which is freed after this.
            let bytes = unsafe { borrowed(text.cast::<u8>(), length) };
            lines.push(String::from_utf8_lossy(bytes).into_owned());
        }
        check_layout(unsafe { sys::kolt_help_layout_reference_count(raw, &mut count) })?;
        let mut references = Vec::with_capacity(count);
        for index in 0..count {
            let mut reference = sys::kolt_help_laid_out_reference::default();
            check_layout(unsafe { sys::kolt_help_layout_reference(raw, index, &mut reference) })?;
            let mut spans = Vec::with_capacity(reference.span_count);
            for span_index in 0..reference.span_count {
                let mut span = sys::kolt_help_span::default();
                check_layout(unsafe { sys::kolt_help_layout_span(raw, index, span_index, &mut span) })?;
                spans.push(Span {
                    line: span.line,
                    first_column: span.first_column,
                    end_column: span.end_column,
                    first_byte: span.first_byte,
                    end_byte: span.end_byte,
                });
            }
            references.push(LaidOutReference {
                index: reference.index,
                target: if reference.resolved != 0 { Some(reference.target) } else { None },
                spans,
            });
        }
        Ok(Layout {
            width,
            lines,
            references,
        })
    }

    /// The width it was laid out for.
    pub fn width(&self) -> usize {
        self.width
    }

    /// The lines, UTF-8.
    pub fn lines(&self) -> &[String] {
        &self.lines
    }

    /// The cross-references that show, in text order.
    pub fn cross_references(&self) -> &[LaidOutReference] {
        &self.references
    }

    /// The text that a laid-out cross-reference shows, its spans joined.
    pub fn shown(&self, reference: &LaidOutReference) -> String {
        reference
            .spans
            .iter()
            .filter_map(|span| self.lines.get(span.line)?.get(span.first_byte..span.end_byte))
            .collect()
    }
}
