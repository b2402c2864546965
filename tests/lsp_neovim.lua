-- Neovim as the language server's client (run by lsp_neovim.sh): the
-- findings of a template with a misspelled tag and an unclosed block, then
-- completion and hover on lines typed into the buffer.
local program = os.getenv('LSP_PROGRAM')
local template = os.getenv('LSP_TEMPLATE')

local function fail(message)
  io.stderr:write('FAIL: ' .. message .. '\n')
  vim.cmd('cquit 1')
end

vim.cmd('edit ' .. vim.fn.fnameescape(template))
local buf = vim.api.nvim_get_current_buf()
local published = nil
local client = vim.lsp.start_client({
  cmd = { program, '--lsp' },
  name = 'dede',
  root_dir = vim.fn.fnamemodify(template, ':h'),
  flags = { debounce_text_changes = 0 },
  handlers = {
    ['textDocument/publishDiagnostics'] = function(err, result, ctx, config)
      if #result.diagnostics > 0 then published = result.diagnostics end
      vim.lsp.diagnostic.on_publish_diagnostics(err, result, ctx, config)
    end,
  },
})
if not client then fail('the server did not start') end
vim.lsp.buf_attach_client(buf, client)
if not vim.wait(20000, function() return published ~= nil end, 20) then fail('no diagnostics published') end

-- Both findings, at their lines (0-based: the tag on line 1, the block on line 2).
local at = {}
for _, d in ipairs(vim.diagnostic.get(buf)) do at[d.code or d.user_data.lsp.code] = d.lnum end
if at['unknown-tag'] ~= 1 then fail('unknown-tag at ' .. tostring(at['unknown-tag'])) end
if at['unclosed-block'] ~= 2 then fail('unclosed-block at ' .. tostring(at['unclosed-block'])) end

local function ask(method, line, character)
  local replies = vim.lsp.buf_request_sync(buf, method, {
    textDocument = { uri = vim.uri_from_bufnr(buf) },
    position = { line = line, character = character },
  }, 10000)
  if not replies or not replies[client] or replies[client].err then fail(method .. ' got no answer') end
  return replies[client].result
end

local function items(result) return result.items or result end

-- New lines typed at the end reach the server as changes.
local last = vim.api.nvim_buf_line_count(buf)
vim.api.nvim_buf_set_lines(buf, last, last, false, {
  '{dede:arcl', "{dede:arclist ", "{dede:arclist titlelen='30'}{/dede:arclist}", '<h1>{dede:field.' })

local found = false
for _, item in ipairs(items(ask('textDocument/completion', last, 10))) do
  if item.label == 'arclist' then found = true end
end
if not found then fail('no arclist after {dede:arcl') end

local titlelen = nil
for _, item in ipairs(items(ask('textDocument/completion', last + 1, 14))) do
  if item.label == 'titlelen' then titlelen = item end
end
if not titlelen then fail('no titlelen inside {dede:arclist') end
local inserted = titlelen.textEdit and titlelen.textEdit.newText or titlelen.insertText
if not inserted:find('30', 1, true) then fail('titlelen without its default: ' .. inserted) end

local hover = ask('textDocument/hover', last + 2, 16)
local shown = hover and hover.contents and (hover.contents.value or hover.contents) or ''
if type(shown) ~= 'string' or not shown:find('标题最多字节数', 1, true) then fail('hover on titlelen: ' .. vim.inspect(shown)) end

-- A client's fuzzy filter over the filter texts, as a completion menu would.
local fields = items(ask('textDocument/completion', last + 3, 16))
local matched = vim.fn.matchfuzzy(fields, 'wzbt', { key = 'filterText' })
local titleFound = false
for _, item in ipairs(matched) do
  if item.label == 'title' then titleFound = true end
end
if not titleFound then fail('wzbt does not find the title field') end

vim.lsp.stop_client(client)
vim.wait(5000, function() return vim.lsp.get_client_by_id(client) == nil end, 20)
io.stdout:write('PASS\n')
vim.cmd('qall!')
