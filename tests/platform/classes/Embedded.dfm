object EmbeddedForm: TTestEmbeddedForm
  Caption = 'Quote '')qvx'#35774'"'
  object btnOK: TTestControl
    Caption = '设置'
  end
end
